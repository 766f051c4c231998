// Shrink to fit at its dearest: 10,000 certificates whose every name, city and school address
// is too long for its box, built and written to PDF with the option on and with it off.
#include "bench/BenchMain.h"
#include "bench/CertificateRig.h"
#include "report/engine/PdfExportFilter.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tovren;

constexpr int kGraduates = 10000;

/// The certificate rig with values far too long for the name, city and address boxes.
bench::CertificateRig &longValues()
{
    static bench::CertificateRig &run = []() -> bench::CertificateRig & {
        static bench::CertificateRig rig(kGraduates);
        QSqlQuery(rig.connection.database())
            .exec(QStringLiteral("UPDATE info SET Name = Name || Name || Name, "
                                 "City = City || '经济技术开发区', "
                                 "SchoolAddress = SchoolAddress || '第一中学东校区实验楼'"));
        rig.query->close();
        rig.query->open();
        return rig;
    }();
    return run;
}

/// Turns shrink to fit on or off for the texts printing Name, City and SchoolAddress.
void setShrinking(engine::TqxReport &report, bool on)
{
    model::TqxPage &page = *report.Pages().page(0);
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        auto *text = dynamic_cast<model::TqxMemoView *>(page.object(i));
        const QString printed = text ? text->Memo.join(u' ') : QString();
        for (const char *field : {"\"Name\"", "\"City\"", "\"SchoolAddress\""}) {
            if (printed.contains(QLatin1String(field)))
                text->setFlag(model::TqxMemoView::kShrinkToFitFlag, on);
        }
    }
}

void buildToPdf(benchmark::State &state, bool shrinking)
{
    bench::CertificateRig &run = longValues();
    setShrinking(*run.report, shrinking);
    const QString path = run.dir.filePath(QStringLiteral("out.pdf"));
    for (auto _ : state) {
        engine::PdfExportFilter filter;
        if (!run.report->BuildPages() || !run.report->ExportPages(filter, path))
            state.SkipWithError("the build or the PDF failed");
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(kGraduates, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LongValuesToPdf(benchmark::State &state)
{
    buildToPdf(state, false);
}
BENCHMARK(BM_LongValuesToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LongValuesShrunkToPdf(benchmark::State &state)
{
    buildToPdf(state, true);
}
BENCHMARK(BM_LongValuesShrunkToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return tovren::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
