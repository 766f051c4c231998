/*
 * Generates graduate records as 32 texts each from one seeded QRandomGenerator. Places, names and
 * grades come either from the fixed demonstration tables or, for the Province variety, from all
 * provinces with invented county, school and road names. next() calls place() and givenName(),
 * which draw through pick(), characters() and between(). A seed reproduces the same records only
 * while the number and order of these draws stay unchanged. Each identity number is built from the
 * place's area code, the birth date and a sex-matching order, then closed with identityCheckDigit.
 */
#include "app/demo/GraduateGenerator.h"

#include <array>

namespace tovren::demo {

namespace {

struct Region
{
    const char *province;
    const char *city;
    const char *code; // the first six digits of an identity number issued there
    const char *school;
    const char *address;
};

// Each region pairs an area code with a school and address in the same city, so a demonstration
// record's identity number, school and address agree on one place.
constexpr std::array<Region, 12> kRegions{{
    {"北京市", "东城区", "110101", "北京市第二十一中学", "北京市东城区东四北大街 12 号"},
    {"上海市", "徐汇区", "310104", "上海市南洋中学", "上海市徐汇区天钥桥路 88 号"},
    {"江苏省", "南京市", "320102", "南京市第九中学", "南京市玄武区中山路 307 号"},
    {"浙江省", "杭州市", "330106", "杭州市西溪中学", "杭州市西湖区文三路 195 号"},
    {"山东省", "济南市", "370102", "济南市历城第一中学", "济南市历下区解放路 66 号"},
    {"河南省", "郑州市", "410102", "郑州市第七中学", "郑州市中原区建设西路 41 号"},
    {"湖北省", "武汉市", "420106", "武汉市武昌实验中学", "武汉市武昌区中山路 378 号"},
    {"湖南省", "长沙市", "430102", "长沙市第一中学", "长沙市芙蓉区清水塘路 1 号"},
    {"广东省", "广州市", "440104", "广州市越秀中学", "广州市越秀区东风中路 303 号"},
    {"四川省", "成都市", "510104", "成都市锦江中学", "成都市锦江区东大街 58 号"},
    {"陕西省", "西安市", "610102", "西安市新城中学", "西安市新城区解放路 96 号"},
    {"河北省", "保定市", "130602", "保定市第一中学", "保定市竞秀区东风中路 28 号"},
}};

// The form prints "省" and "市" after the boxes, and the City box holds two characters: the
// Province and City columns hold the names without those words, as the office types them.
QString nameOnForm(const char *division)
{
    // A final 省, 市 or 区 is dropped only when the name has more than two characters: "东城区" becomes
    // "东城" and "北京市" becomes "北京".
    QString name = QString::fromUtf8(division);
    if (name.size() > 2 && (name.endsWith(u'省') || name.endsWith(u'市') || name.endsWith(u'区')))
        name.chop(1);
    return name;
}

// A province as the form's box holds it: without 省, 市 or the autonomous region's words.
QString provinceOnForm(const char *province)
{
    QString name = QString::fromUtf8(province);
    // Longer endings are tried first and only one is removed; with 自治区 ahead of 壮族自治区, "广西壮族自治区"
    // would become "广西壮族" instead of "广西".
    for (const QStringView end :
         {u"维吾尔自治区", u"回族自治区", u"壮族自治区", u"自治区", u"省", u"市"}) {
        if (name.endsWith(end)) {
            name.chop(end.size());
            break;
        }
    }
    return name;
}

// Entries are split on single spaces, so each two-character surname at the end is one choice, as
// likely as any single surname.
const QStringList kSurnames =
    QStringLiteral(
        "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 "
        "彭 曾 肖 田 董 袁 潘 于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 "
        "欧阳 司马 诸葛 上官")
        .split(u' ');
const QStringList kMaleGiven =
    QStringLiteral(
        "伟 强 磊 军 洋 勇 杰 涛 明 超 刚 平 辉 鹏 华 飞 鑫 波 斌 宇 浩 凯 健 俊 帆 帅 旭 宁 龙 林 "
        "子轩 浩然 宇航 俊杰 志强 文博 天佑 思远 明哲 嘉懿 昊天 瑞霖 博文 睿渊 弘文 晟睿 烨磊")
        .split(u' ');
const QStringList kFemaleGiven =
    QStringLiteral("芳 娜 敏 静 丽 艳 娟 霞 燕 玲 婷 雪 琳 晶 颖 倩 洁 莉 萍 红 "
                   "欣怡 梓涵 诗涵 雨桐 可馨 佳琪 梦洁 思琪 雅静 晓彤 婉婷 语嫣 若曦 紫萱 嘉怡")
        .split(u' ');
// The repeated entries weight the draw: of six equally likely picks, one gives 优秀, two give 良好 and
// three give 合格.
const QStringList kGrades = {QStringLiteral("优秀"), QStringLiteral("良好"),
                             QStringLiteral("良好"), QStringLiteral("合格"),
                             QStringLiteral("合格"), QStringLiteral("合格")};

// A province's worth of places: the first two digits of its identity numbers, and the
// characters its county, town and road names and the given names are drawn from.
struct Province
{
    const char *name;
    const char *code;
};
constexpr std::array<Province, 31> kProvinces{{
    {"北京市", "11"},           {"天津市", "12"},         {"河北省", "13"},
    {"山西省", "14"},           {"内蒙古自治区", "15"},   {"辽宁省", "21"},
    {"吉林省", "22"},           {"黑龙江省", "23"},       {"上海市", "31"},
    {"江苏省", "32"},           {"浙江省", "33"},         {"安徽省", "34"},
    {"福建省", "35"},           {"江西省", "36"},         {"山东省", "37"},
    {"河南省", "41"},           {"湖北省", "42"},         {"湖南省", "43"},
    {"广东省", "44"},           {"广西壮族自治区", "45"}, {"海南省", "46"},
    {"重庆市", "50"},           {"四川省", "51"},         {"贵州省", "52"},
    {"云南省", "53"},           {"西藏自治区", "54"},     {"陕西省", "61"},
    {"甘肃省", "62"},           {"青海省", "63"},         {"宁夏回族自治区", "64"},
    {"新疆维吾尔自治区", "65"},
}};
constexpr QStringView kPlaceCharacters =
    u"安宁平阳城山江河湖海泉源清水青石松林桃李梅花溪川口门关东西南北中新高长永兴昌盛丰"
    "泰和乐福寿康华荣德仁义礼智信金银铜铁龙凤鹤鹿云霞雁峰岭岗坪坝塘沟湾洲岛滩渡桥庄屯"
    "集镇营堡寨宁远定襄武威延庆怀柔密涿易蠡饶灵昆临沂莒费蒙滕峄郯沭邳睢宿灌涟盱眙宝应";
constexpr QStringView kGivenCharacters =
    u"伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂兰玉萍建华红梅鑫斌宇浩凯秀云健俊"
    "帆帅旭宁龙林玲婷雪琳晶颖倩洁莉欣怡梓涵诗雨桐可馨佳琪梦思雅晓彤婉语嫣若曦紫萱嘉"
    "子轩然航志文博天佑远哲懿昊瑞霖睿渊弘晟烨泽楷锦程铭朗逸辰熙钰琛瀚珂璇瑶蕾薇岚茜"
    "翔鹏飞彬鸿骏驰腾跃峻崇岳巍钧铎锋锐锟瑜璐琦瑾璟璞琰淼沐澜溪沛沁泓湘滢澄潇灏";

constexpr std::array<int, 17> kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};

QString twoDigits(int value)
{
    // Zero-pads to two digits, e.g. 7 becomes "07", as the month and day columns and the area
    // code's last two pairs need.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

GraduateGenerator::GraduateGenerator(quint32 seed, Variety variety)
    : m_random(seed)
    , m_variety(variety)
{}

QString GraduateGenerator::characters(QStringView pool, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += pool[m_random.bounded(static_cast<int>(pool.size()))];
    return text;
}

GraduateGenerator::Place GraduateGenerator::place()
{
    if (m_variety == Variety::Demonstration) {
        const Region &region = kRegions[m_random.bounded(static_cast<int>(kRegions.size()))];
        // The registration place joins the full province and city names, while the Province and
        // City columns get the shortened forms from nameOnForm.
        return {QString::fromUtf8(region.province) + QString::fromUtf8(region.city),
                nameOnForm(region.province),
                nameOnForm(region.city),
                QString::fromLatin1(region.code),
                QString::fromUtf8(region.school),
                QString::fromUtf8(region.address)};
    }
    const Province &province = kProvinces[m_random.bounded(static_cast<int>(kProvinces.size()))];
    static const QStringList countyEnds = {QStringLiteral("县"), QStringLiteral("市"),
                                           QStringLiteral("区"), QStringLiteral("旗")};
    static const QStringList schools = {QStringLiteral("第一中学"), QStringLiteral("第二中学"),
                                        QStringLiteral("实验中学"), QStringLiteral("第三高级中学"),
                                        QStringLiteral("民族中学"), QStringLiteral("职业中学")};
    // between includes both ends, so county and road stems are one to three characters long, each
    // drawn independently and free to repeat.
    const QString county = characters(kPlaceCharacters, between(1, 3)) + pick(countyEnds);
    const QString town = characters(kPlaceCharacters, 2) + QStringLiteral("镇");
    const QString road = characters(kPlaceCharacters, between(1, 3)) +
                         (m_random.bounded(2) ? QStringLiteral("路") : QStringLiteral("街"));
    // The area code is the province's two digits plus a pair from 01 to 30 and a pair from 01 to
    // 40: code "32" with 5 and 17 gives "320517". The City column holds the whole invented county
    // name.
    return {QString::fromUtf8(province.name) + county,
            provinceOnForm(province.name),
            county,
            QString::fromLatin1(province.code) + twoDigits(between(1, 30)) +
                twoDigits(between(1, 40)),
            county + pick(schools),
            QString::fromUtf8(province.name) + county + town + road +
                QStringLiteral(" %1 号").arg(between(1, 999))};
}

QString GraduateGenerator::givenName(bool male)
{
    if (m_variety == Variety::Demonstration)
        return pick(male ? kMaleGiven : kFemaleGiven);
    return characters(kGivenCharacters, between(1, 2));
}

QStringList GraduateGenerator::columnNames()
{
    return QStringLiteral("StudID CardID Name Sex HuJi Province City Birth BirthYear BirthMonth "
                          "BirthDay StartYear StartMonth EndYear EndMonth ZhengZhi YuWen YingYu "
                          "ShuXue WuLi HuaXue ShengWu LiShi DiLi TiYu DeYu Other SchoolName "
                          "SchoolAddress ThisYear ThisMonth ThisDay")
        .split(u' ');
}

QChar GraduateGenerator::identityCheckDigit(QStringView first17)
{
    int sum = 0;
    // Each digit value is multiplied by its weight, and the sum modulo 11 indexes the check
    // characters; input shorter than 17 just adds fewer terms.
    for (int i = 0; i < 17 && i < first17.size(); ++i)
        sum += (first17[i].unicode() - u'0') * kWeights[i];
    return QLatin1Char("10X98765432"[sum % 11]);
}

QString GraduateGenerator::pick(const QStringList &choices)
{
    return choices[m_random.bounded(static_cast<int>(choices.size()))];
}

QStringList GraduateGenerator::next()
{
    ++m_sequence;
    const Place region = place();
    const bool male = m_random.bounded(2) == 0;
    const int endYear = between(2003, 2008);
    // The birth falls in the year 18 years before graduation, on one of the first 365 days counted
    // from January 1.
    const QDate birth = QDate(endYear - 18, 1, 1).addDays(between(0, 364));
    const int startYear = endYear - 3;

    // The 17th digit is odd for men and even for women.
    const int order = between(0, 49) * 2 + (male ? 1 : 0);
    // The three digits are a hundreds digit from 0 to 9 plus order (0–99), so the last digit keeps
    // order's parity: 3 and order 35 give "335", a male record. The six-digit area code, eight
    // date digits and these three make 17 digits.
    const QString first17 =
        region.areaCode + birth.toString(u"yyyyMMdd") +
        QStringLiteral("%1").arg(between(0, 9) * 100 + order, 3, 10, QLatin1Char('0'));
    const QString cardId = first17 + identityCheckDigit(first17);

    const QDate issued(endYear, 7, between(1, 10));
    QStringList values;
    values.reserve(32);
    // The student number is the graduation year followed by the five-digit sequence, e.g. year
    // 2005 and sequence 42 give "200500042"; the start is always September three years earlier.
    values << QStringLiteral("%1%2").arg(endYear).arg(m_sequence, 5, 10, QLatin1Char('0')) << cardId
           << pick(kSurnames) + givenName(male)
           << (male ? QStringLiteral("男") : QStringLiteral("女")) << region.huJi << region.province
           << region.city << birth.toString(u"yyyy-MM-dd") << QString::number(birth.year())
           << twoDigits(birth.month()) << twoDigits(birth.day()) << QString::number(startYear)
           << QStringLiteral("09") << QString::number(endYear) << QStringLiteral("07");
    for (int subject = 0; subject < 11; ++subject)
        values << pick(kGrades);
    // Other is left empty and sits between the eleven grades and the school, keeping the order of
    // columnNames.
    values << QString() << region.school << region.address << QString::number(issued.year())
           << twoDigits(issued.month()) << twoDigits(issued.day());
    return values;
}

} // namespace tovren::demo
