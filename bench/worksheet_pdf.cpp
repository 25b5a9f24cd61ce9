// Timings of the worksheet's PDF as the program writes it (--worksheet):
// the layout of one set and of every set, and the layout drawn into a PDF
// file, saved whole, for one set and for all sixty.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include "host/Worksheet.h"
#include "window/WorksheetPdf.h"

namespace {

void Layout(benchmark::State& state, bool all) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(all ? Worksheet::ForAllSets() : Worksheet::ForSet(7));
    }
}
BENCHMARK_CAPTURE(Layout, one_set, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Layout, all_sets, true)->Unit(benchmark::kMillisecond);

// What --worksheet does once the toolkit has started: the layout, drawn
// into a new file that then takes the name.
void Pdf(benchmark::State& state, bool all) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("worksheet.pdf");
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !WorksheetPdf::Write(all ? Worksheet::ForAllSets() : Worksheet::ForSet(7), file,
                                 "bench") ||
            !file.commit()) {
            state.SkipWithError("the PDF was not written");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK_CAPTURE(Pdf, one_set, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pdf, all_sets, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // As the program does: no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
