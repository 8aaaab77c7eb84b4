/*
 * Builds a contest folder on disk in two stages. The demo's folders are copied over first, then
 * the question bank and the contestant list are generated in memory, encoded as GBK, and written
 * on top. Every file goes through one helper that ends the process on failure, so a run that
 * returns has written them all.
 */
#include "largecontest.h"

#include "platform/gbk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace orlenza::bench {

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray gbk(const QString &text)
{
    const std::string bytes = gbk::encodeKnown(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Every file under from/relative, copied to to/relative.
void copyTree(const QString &from, const QString &to, const QString &relative)
{
    QDirIterator it(from + u'/' + relative, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(source));
        // The path is taken relative to from, not from/relative, so the tree's own name stays in
        // the target.
        write(to + u'/' + QDir(from).relativeFilePath(source), file.readAll());
    }
}

} // namespace

void writeLargeContest(const QString &folder, const QString &demo, int count)
{
    // Must come before the generated files, or the demo's copies would replace them.
    for (const char *tree : { "data", "skin", "选手照片", "自定义界面", "sounds" })
        copyTree(demo, folder, QString::fromUtf8(tree));

    QByteArray bank;
    const QString kinds[] = { QStringLiteral("客观题#选择题"), QStringLiteral("主观题#简答题") };
    for (int i = 1; i <= kBankLines; ++i) {
        // Groups cycle 1 to 5: question 5 falls in group 5, question 6 in group 1.
        const int group = (i - 1) % kGroups + 1;
        if (i > 1)
            bank += "\r\n";
        bank += gbk(
            QStringLiteral("%1#%2#第%3组#%4#%5#第%1题：下列关于安全生产的说法中，哪一项是正确的？"
                           "A．甲　B．乙　C．丙　D．丁#答案%1")
                .arg(i)
                .arg(kinds[i % 2])
                .arg(group)
                .arg(10 * (i % 3 + 1))
                .arg(30));
    }
    write(folder + QStringLiteral("/data/题库.txt"), bank);

    QByteArray contestants;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            contestants += "\r\n";
        // 37 and 500 share no factor, so the last field repeats only after 500 contestants:
        // numbers 1 and 501 both get 37.
        contestants += gbk(QStringLiteral("%1#选手%1#第%2车间#%3.jpg#%4")
                               .arg(i)
                               .arg(i % 40 + 1)
                               .arg(i % 6 + 1)
                               .arg((i * 37) % 500));
    }
    write(folder + QStringLiteral("/data/选手.txt"), contestants);
}

} // namespace orlenza::bench
