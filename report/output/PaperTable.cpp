/*
 * Builds the program's paper table on first use. A constant array pairs each platform paper code
 * with its portrait width and height in tenths of a millimetre, and buildTable adds to each row a
 * name loaded from the string table by row position. PaperTable hands out that one vector for the
 * rest of the program. findPaper looks a code up in it, and paperTitle names a printer's paper
 * from it, or from the printer's own name and size.
 */
#include "report/output/PaperTable.h"

#include "report/platform/StringTable.h"

#include <array>

namespace tovren::output {

namespace {

// Names take consecutive string ids by row, not by code: code 50 sits in row 47 and takes this id
// plus 47.
constexpr int kFirstPaperName = 55008;

struct PaperSize
{
    int code;
    model::TenthsMm width;
    model::TenthsMm height;
};

// Codes 48 and 49 do not exist on the platform, so the table skips them.
constexpr std::array<PaperSize, kPaperTableRows> kPaperSizes = {{
    {1, 2159, 2794},  {2, 2159, 2794},   {3, 2794, 4318},          {4, 4318, 2794},
    {5, 2159, 3556},  {6, 1397, 2159},   {7, 1842, 2667},          {8, 2970, 4200},
    {9, 2100, 2970},  {10, 2100, 2970},  {11, 1480, 2100},         {12, 2500, 3540},
    {13, 1820, 2570}, {14, 2159, 3302},  {15, 2150, 2750},         {16, 2540, 3556},
    {17, 2794, 4318}, {18, 2159, 2794},  {19, 984, 2254},          {20, 1048, 2413},
    {21, 1143, 2635}, {22, 1207, 2794},  {23, 1270, 2921},         {24, 4318, 5588},
    {25, 5588, 8636}, {26, 8636, 11176}, {27, 1100, 2200},         {28, 1620, 2290},
    {29, 3240, 4580}, {30, 2290, 3240},  {31, 1140, 1620},         {32, 1140, 2290},
    {33, 2500, 3530}, {34, 1760, 2500},  {35, 1760, 1250},         {36, 1100, 2300},
    {37, 984, 1905},  {38, 920, 1651},   {39, 3778, 2794},         {40, 2159, 3048},
    {41, 2159, 3302}, {42, 2500, 3530},  {43, 1000, 1480},         {44, 2286, 2794},
    {45, 2540, 2794}, {46, 3810, 2794},  {47, 2200, 2200},         {50, 2355, 3048},
    {51, 2355, 3810}, {52, 2969, 4572},  {53, 2354, 3223},         {54, 2101, 2794},
    {55, 2100, 2970}, {56, 2355, 3048},  {57, 2270, 3560},         {58, 3050, 4870},
    {59, 2159, 3223}, {60, 2100, 3300},  {61, 1480, 2100},         {62, 1820, 2570},
    {63, 3220, 4450}, {64, 1740, 2350},  {65, 2010, 2760},         {66, 4200, 5940},
    {67, 2970, 4200}, {68, 3220, 4450},  {kCustomPaperCode, 0, 0},
}};

std::vector<TPaperInfo> buildTable()
{
    std::vector<TPaperInfo> table;
    table.reserve(kPaperSizes.size());
    for (int row = 0; row < kPaperTableRows; ++row) {
        const PaperSize &size = kPaperSizes[row];
        table.push_back(TPaperInfo{size.code, platform::LoadLibraryString(kFirstPaperName + row),
                                   size.width, size.height});
    }
    return table;
}

} // namespace

const std::vector<TPaperInfo> &PaperTable()
{
    // Initialised once on the first call; findPaper's pointers into it stay valid for the rest of
    // the program.
    static const std::vector<TPaperInfo> table = buildTable();
    return table;
}

const TPaperInfo *findPaper(int code)
{
    for (const TPaperInfo &paper : PaperTable()) {
        if (paper.code == code)
            return &paper;
    }
    return nullptr;
}

QString paperTitle(int code, const QString &printerName, model::TenthsMm width,
                   model::TenthsMm height)
{
    if (const TPaperInfo *paper = findPaper(code))
        return paper->name;
    // Rounds tenths to the nearest millimetre, with halves going up: 2155 gives 216 and 2154 gives
    // 215.
    const auto mm = [](model::TenthsMm tenths) { return QString::number((tenths + 5) / 10); };
    return QStringLiteral("%1 (%2 × %3 毫米)").arg(printerName, mm(width), mm(height));
}

} // namespace tovren::output
