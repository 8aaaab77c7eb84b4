// Draws every picture, sound and demo data file of the program.
//
//   orlenza_generator builtin <outdir>   the built-in pictures, compiled in as resources
//   orlenza_generator demo <outdir>      a complete demo contest beside the program
//
// Runs without a display (offscreen platform) and writes the same bytes on
// every run. Any failed write or text conversion ends it with exit code 1.
//
// Probe pixels: the built-in cover.jpg is yellow at (512,20) (red and green
// high, blue low); the demo skin's 比赛封面.jpg is deep blue there (blue the
// largest channel). They tell the skin from the built-in picture.

#include "pictures.h"

#include "platform/gbk.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace generator;

namespace {

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The data files hold GBK; this source holds UTF-8. The program's own
// conversion, so the demo files hold exactly the bytes the program reads.
std::string toGbk(const std::string &utf8)
{
    const auto bytes = orlenza::gbk::encode(QString::fromStdString(utf8));
    if (!bytes)
        throw Failure("text not representable in GBK near: " + utf8.substr(0, 40));
    return *bytes;
}

std::string joinCrLf(const std::vector<std::string> &lines, bool finalBreak)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || finalBreak)
            text += "\r\n";
    }
    return text;
}

QString path(const QString &dir, const char *relativeUtf8)
{
    return dir + QLatin1Char('/') + QString::fromUtf8(relativeUtf8);
}

// Replaces the file whole, through a temporary file in the same folder.
void writeFile(const QString &file, const QByteArray &bytes)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw Failure("cannot create folder " + folder.toStdString());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Failure("cannot write " + file.toStdString() + ": "
                      + out.errorString().toStdString());
}

void writeText(const QString &file, const std::vector<std::string> &lines, bool finalBreak)
{
    const std::string gbk = toGbk(joinCrLf(lines, finalBreak));
    writeFile(file, QByteArray(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

void writeJpeg(const QString &file, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "JPG", 85))
        throw Failure("cannot encode " + file.toStdString() + " as JPEG");
    writeFile(file, bytes);
}

void putLe(QByteArray &b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 16-bit mono PCM at 44100 Hz behind the canonical 44-byte RIFF header.
QByteArray wav(const std::vector<std::int16_t> &samples)
{
    const std::uint32_t rate = 44100;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray b;
    b.append("RIFF");
    putLe(b, 36 + dataBytes, 4);
    b.append("WAVE");
    b.append("fmt ");
    putLe(b, 16, 4); // size of the format chunk
    putLe(b, 1, 2); // PCM
    putLe(b, 1, 2); // mono
    putLe(b, rate, 4);
    putLe(b, rate * 2, 4); // bytes per second
    putLe(b, 2, 2); // bytes per frame
    putLe(b, 16, 2); // bits per sample
    b.append("data");
    putLe(b, dataBytes, 4);
    for (std::int16_t s : samples)
        putLe(b, static_cast<std::uint16_t>(s), 2);
    return b;
}

// A sine tone; `envelope` gives the gain at time t of a tone lasting `seconds`.
template<typename Envelope>
std::vector<std::int16_t> tone(double hz, double seconds, double amplitude, Envelope envelope)
{
    const int count = static_cast<int>(std::lround(seconds * 44100));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = i / 44100.0;
        const double v = std::sin(2 * std::numbers::pi * hz * t)
            + 0.25 * std::sin(2 * std::numbers::pi * 2 * hz * t);
        samples[static_cast<std::size_t>(i)]
            = static_cast<std::int16_t>(std::lround(32767.0 * amplitude / 1.25 * envelope(t) * v));
    }
    return samples;
}

void writeSounds(const QString &dir)
{
    // Short beep: 5 ms ramps at both ends keep it from clicking.
    const double beep = 0.15;
    writeFile(path(dir, "sounds/notice.wav"), wav(tone(880, beep, 0.6, [beep](double t) {
                  return std::min({ 1.0, t / 0.005, (beep - t) / 0.005 });
              })));
    // Stop tone: quick attack, then a fade to silence.
    const double stop = 1.2;
    writeFile(path(dir, "sounds/stop.wav"), wav(tone(440, stop, 0.7, [stop](double t) {
                  return std::min(1.0, t / 0.01) * std::exp(-2.2 * t) * (stop - t) / stop;
              })));
}

void writeBuiltin(const QString &dir)
{
    const Palette pal = builtinPalette();
    writeJpeg(path(dir, "cover.jpg"), drawCover(pal));
    writeJpeg(path(dir, "rules.jpg"), drawRules(pal));
    writeJpeg(path(dir, "overview.jpg"), drawOverview(pal));
    writeJpeg(path(dir, "scoreplate.jpg"), drawScorePlate(pal));
    writeJpeg(path(dir, "answerscreen.jpg"), drawAnswerScreen(pal));
    writeJpeg(path(dir, "questionbg.jpg"), drawQuestionBackground(pal));
    writeJpeg(path(dir, "answerbg.jpg"), drawAnswerBackground(pal));
    writeJpeg(path(dir, "riskvalue.jpg"), drawRiskValue());
    writeJpeg(path(dir, "ranking.jpg"), drawRanking(pal));
    writeJpeg(path(dir, "custom1.jpg"), drawCustomInfo(1));
    writeJpeg(path(dir, "custom2.jpg"), drawCustomInfo(2));
    writeJpeg(path(dir, "settings.jpg"), drawSettingsPage());
}

const std::vector<std::string> kSettings = {
    "[比赛信息]",
    "比赛名称=2026年安全生产知识竞赛",
    "主办单位=奥伦扎市总工会 主办",
    "界面风格=蓝色风格",
    "",
    "[字号]",
    "主标题字号=36",
    "副标题字号=25",
    "比赛规则字号=20",
    "问题字号=24",
    "答案字号=24",
    "柱下字号=16",
    "",
    "[风险题分值]",
    "分值1=10",
    "分值2=20",
    "分值3=30",
    "",
    "[柱宽]",
    "柱宽=60",
    "",
    "[自定义按钮名称]",
    "自定义按钮1=场外求助",
    "自定义按钮2=颁奖典礼",
};

const std::vector<std::string> kContestants = {
    "1#张伟#第一车间代表队#1.jpg#100",   "2#李娜#第二车间代表队#2.jpg#100",
    "3#王强#设备维修部代表队#3.jpg#100", "4#刘芳#质量检验部代表队#4.jpg#100",
    "5#陈明#安全环保部代表队#5.jpg#100", "6#赵丽#物流仓储部代表队#6.jpg#100",
};

// 题号#主观题/客观题#题型#分组#分值#限时（秒）#问题#答案; the risk questions carry
// the three risk values of the settings file.
const std::vector<std::string> kQuestions = {
    "1#客观题#选择题#必答题#10#30#我国安全生产工作的方针是什么？ A．安全第一、预防为主、综合治理"
    "　B．生产第一、安全第二　C．效益优先、兼顾安全　D．谁主管、谁负责#"
    "A．安全第一、预防为主、综合治理",
    "2#客观题#判断题#必答题#10#20#进入有限空间作业前，必须先通风、再检测、后作业。（对/错）#对",
    "3#客观题#选择题#必答题#10#30#发现有人触电，首先应当怎么做？ A．立即用手拉开触电者"
    "　B．迅速切断电源　C．大声呼救后离开　D．往触电者身上泼水#B．迅速切断电源",
    "4#主观题#简答题#必答题#10#60#请简述手提式灭火器“提、拔、握、压”四步使用方法。"
    "#提起灭火器；拔掉保险销；握住喷管对准火焰根部；用力压下压把喷射。",
    "5#客观题#判断题#必答题#10#10#安全帽受到严重冲击后，只要外观没有破损就可以继续使用。（对/错）"
    "#错（受过严重冲击的安全帽必须报废更换）",
    "6#客观题#选择题#抢答题#20#10#安全色中，表示“禁止、停止”含义的颜色是？ A．红色　B．黄色"
    "　C．蓝色　D．绿色#A．红色",
    "7#客观题#判断题#抢答题#20#10#电气设备着火时，可以直接用水扑救。（对/错）#错（应先切断电源，"
    "再用干粉或二氧化碳灭火器扑救）",
    "8#客观题#选择题#抢答题#20#10#我国的火警报警电话是？ A．110　B．119　C．120　D．122#B．119",
    "9#客观题#判断题#抢答题#20#10#从业人员有权拒绝违章指挥和强令冒险作业。（对/错）#对",
    "10#主观题#简答题#抢答题#20#20#安全生产中的“三违”指的是哪三种行为？"
    "#违章指挥、违章作业、违反劳动纪律",
    "11#主观题#简答题#风险题#10#30#请说出事故处理“四不放过”原则中的任意两条。"
    "#事故原因未查清不放过；责任人员未处理不放过；整改措施未落实不放过；有关人员未受到教育不放过",
    "12#客观题#选择题#风险题#20#30#高处作业是指在坠落高度基准面多少米以上（含）有可能坠落的高处"
    "进行的作业？ A．1米　B．2米　C．3米　D．5米#B．2米",
    "13#主观题#简答题#风险题#20#60#动火作业前应做好哪些准备工作？请至少说出三项。"
    "#办理动火作业许可证；清除周围可燃物；配备灭火器材；检测可燃气体浓度；安排专人监护",
    "14#主观题#简答题#风险题#30#60#某车间夜班交接时，一名操作工发现反应釜压力表读数持续上升，"
    "已接近安全阀起跳压力，同时现场闻到轻微的刺激性气味，而当班班长正在另一厂房处理其他事务，"
    "一时无法赶到。请结合应急处置的基本原则，说明这名操作工此时应当依次采取哪些措施，"
    "并指出事后的书面报告中应当写明哪些要点。"
    "#按操作规程停止进料、降温降压；佩戴防护用品，疏散无关人员；立即报告班长和调度，"
    "启动应急预案；事后报告写明时间地点、异常现象、已采取的措施以及人员和设备情况。",
    "15#客观题#选择题#风险题#30#20#生产经营单位的主要负责人对本单位的安全生产工作负有什么责任？"
    " A．部分责任　B．领导责任　C．全面责任　D．监督责任#C．全面责任",
};

const std::vector<std::string> kRules = {
    "一、比赛分为必答题、抢答题和风险题三个环节，各代表队起始分数均为100分。",
    "二、必答题：各队依次作答，答对加10分，答错不扣分。",
    "三、抢答题：主持人读题完毕并宣布“开始”后方可抢答，答对加20分，答错扣20分。",
    "四、风险题：各队自选10分、20分或30分的题目，答对加相应分值，答错扣相应分值。",
    "五、每题须在规定时间内作答，倒计时结束仍未作答视为放弃。",
    "六、比赛结束时按总分排名，总分相同时加赛一题决定名次。",
    "七、比赛过程中如有争议，以评委会的裁定为准。",
};

void writeDemo(const QString &dir)
{
    writeText(path(dir, "data/比赛信息.ini"), kSettings, true);
    // The contestants file and the question bank end without a line break:
    // an empty last line would count as a record.
    writeText(path(dir, "data/选手.txt"), kContestants, false);
    writeText(path(dir, "data/题库.txt"), kQuestions, false);
    writeText(path(dir, "data/比赛规则.txt"), kRules, false);

    const Palette blue = bluePalette();
    const QString skin = path(dir, "skin/蓝色风格");
    writeJpeg(path(skin, "比赛封面.jpg"), drawCover(blue));
    writeJpeg(path(skin, "比赛规则.jpg"), drawRules(blue));
    writeJpeg(path(skin, "选手一览.jpg"), drawOverview(blue));
    writeJpeg(path(skin, "分数底图.jpg"), drawScorePlate(blue));
    writeJpeg(path(skin, "答题背景.jpg"), drawAnswerScreen(blue));
    writeJpeg(path(skin, "问题背景.jpg"), drawQuestionBackground(blue));
    writeJpeg(path(skin, "答案背景.jpg"), drawAnswerBackground(blue));
    writeJpeg(path(skin, "排名背景.jpg"), drawRanking(blue));

    for (int n = 1; n <= static_cast<int>(kContestants.size()); ++n)
        writeJpeg(path(dir, "选手照片") + QStringLiteral("/%1.jpg").arg(n), drawPhoto(n));

    writeJpeg(path(dir, "自定义界面/自定义界面1.jpg"), drawHelpPage());
    writeJpeg(path(dir, "自定义界面/自定义界面2.jpg"), drawAwardPage());

    writeSounds(dir);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::string(argv[1]) != "builtin" && std::string(argv[1]) != "demo")) {
        std::fprintf(stderr, "usage: %s builtin|demo <outdir>\n", argc > 0 ? argv[0] : "generator");
        return 2;
    }
    // Text needs a GUI application, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    chooseFont();

    const QString outdir = QFile::decodeName(argv[2]);
    try {
        if (std::string(argv[1]) == "builtin")
            writeBuiltin(outdir);
        else
            writeDemo(outdir);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "orlenza_generator: %s\n", failure.what());
        return 1;
    }
    return 0;
}
