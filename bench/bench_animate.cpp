// Times the swarm's animation step on a full-HD frame buffer with 10000
// flies, and beside it the floor: the same work done by hand on a bare
// buffer (clear every pixel, then write one pixel per fly). The last line
// printed is the ratio of the two medians.

#include "QtFlies.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int iWidth = 1920;
constexpr int iHeight = 1080;
constexpr int iFlies = 10000;
// The swarm's flight length: the step after 24 plotted ones retargets.
constexpr int iFlight = 25;

// Opens the protected animation step to the benchmark and keeps count of
// the steps, so that it knows which one ends a flight.
class BenchSwarm : public QtFlies
{
    Q_OBJECT

public:
    BenchSwarm() : QtFlies(nullptr), iCalls(0) {}

    void step()
    {
        animate();
        ++iCalls;
    }

    // True when the next step is the last of a flight, the one that lets
    // every fly arrive and draws the new targets.
    bool nextRetargets() const { return iCalls % iFlight == iFlight - 1; }

    const QImage* image() const { return pImage; }

private:
    int iCalls;
};

BenchSwarm* pSwarm = nullptr;

// One plotting step: clear and plot, no retargeting. The step that ends a
// flight is run untimed, so every timed step is one of the 24 alike.
void animateStep(benchmark::State& state)
{
    for (auto _ : state) {
        if (pSwarm->nextRetargets())
            pSwarm->step();
        const auto tStart = std::chrono::steady_clock::now();
        pSwarm->step();
        const auto tEnd = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(tEnd - tStart).count());
    }
}

// One whole flight: 25 steps, one of them with the retargeting (8 rand()
// per fly). Whatever the phase, 25 steps in a row end exactly one flight.
void animateFlight(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < iFlight; ++i)
            pSwarm->step();
    }
}

// The floor: a bare 32-bit buffer of the same size, cleared pixel by pixel,
// then one 32-bit store at each of 10000 scattered places.
void floorStep(benchmark::State& state)
{
    std::vector<quint32> vBuffer(size_t(iWidth) * iHeight);
    std::vector<size_t> vPlaces(iFlies);
    std::mt19937 generator(1);
    std::uniform_int_distribution<size_t> place(0, vBuffer.size() - 1);
    for (size_t& iPlace : vPlaces)
        iPlace = place(generator);

    quint32* pPixels = vBuffer.data();
    const size_t iPixels = vBuffer.size();
    for (auto _ : state) {
        for (size_t i = 0; i < iPixels; ++i)
            pPixels[i] = 0xFF000000u;
        for (const size_t iPlace : vPlaces)
            pPixels[iPlace] = 0xFF00FF00u;
        benchmark::DoNotOptimize(pPixels);
        benchmark::ClobberMemory();
    }
}

// The floor again, cleared by Qt's own fill (which the swarm uses) rather
// than by hand: it shows how much of the floor is the clearing itself.
void floorQtFill(benchmark::State& state)
{
    QImage image(iWidth, iHeight, QImage::Format_ARGB32);
    std::vector<size_t> vPlaces(iFlies);
    std::mt19937 generator(1);
    std::uniform_int_distribution<size_t> place(0, size_t(iWidth) * iHeight - 1);
    for (size_t& iPlace : vPlaces)
        iPlace = place(generator);

    quint32* pPixels = reinterpret_cast<quint32*>(image.bits());
    for (auto _ : state) {
        image.fill(Qt::black);
        for (const size_t iPlace : vPlaces)
            pPixels[iPlace] = 0xFF00FF00u;
        benchmark::DoNotOptimize(pPixels);
        benchmark::ClobberMemory();
    }
}

// The console report, plus the median of each benchmark kept by name.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& vRuns) override
    {
        ConsoleReporter::ReportRuns(vRuns);
        for (const Run& run : vRuns) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mMedians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    // Microseconds, or a negative number when the benchmark did not run.
    double median(const std::string& sName) const
    {
        const auto it = mMedians.find(sName);
        return it == mMedians.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> mMedians;
};

void printRatio(const char* sLabel, double fTop, double fBottom)
{
    if (fTop > 0.0 && fBottom > 0.0)
        std::printf("%s: %.2f\n", sLabel, fTop / fBottom);
    else
        std::printf("%s: n/a\n", sLabel);
}

} // namespace

int main(int argc, char** argv)
{
    // Headless unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // Repetitions of the benchmarks interleaved at random, so that a
    // busy spell on the machine weighs on both sides of the ratio. Given
    // first, so that the command line can still turn it off.
    std::vector<char*> vArguments(argv, argv + argc);
    char sInterleave[] = "--benchmark_enable_random_interleaving=true";
    vArguments.insert(vArguments.begin() + 1, sInterleave);
    int iArguments = int(vArguments.size());
    benchmark::Initialize(&iArguments, vArguments.data());
    if (benchmark::ReportUnrecognizedArguments(iArguments, vArguments.data()))
        return 1;

    // Shown without a window of its own so that the pending resize reaches
    // the frame buffer; the event loop never runs, so the timer never fires.
    BenchSwarm swarm;
    swarm.setAttribute(Qt::WA_DontShowOnScreen, true);
    swarm.resize(iWidth, iHeight);
    swarm.show();
    swarm.setColor(Qt::green);
    swarm.setFlies(iFlies);
    if (swarm.image()->size() != QSize(iWidth, iHeight)
        || swarm.image()->format() != QImage::Format_ARGB32 || swarm.count() != iFlies) {
        std::fprintf(stderr, "pelko_bench: swarm is %dx%d with %d flies, expected %dx%d with %d\n",
                     swarm.image()->width(), swarm.image()->height(), swarm.count(),
                     iWidth, iHeight, iFlies);
        return 1;
    }
    pSwarm = &swarm;

    const int iRepetitions = 15;
    benchmark::RegisterBenchmark("animate/step", animateStep)
        ->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2)
        ->Repetitions(iRepetitions)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("animate/flight", animateFlight)
        ->Unit(benchmark::kMicrosecond)->MinTime(0.5)
        ->Repetitions(iRepetitions)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("floor", floorStep)
        ->Unit(benchmark::kMicrosecond)->MinTime(0.2)
        ->Repetitions(iRepetitions)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("floor-qtfill", floorQtFill)
        ->Unit(benchmark::kMicrosecond)->MinTime(0.2)
        ->Repetitions(iRepetitions)->ReportAggregatesOnly(true);

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double fStep = reporter.median("animate/step");
    const double fFlight = reporter.median("animate/flight");
    const double fFloor = reporter.median("floor");
    const double fQtFill = reporter.median("floor-qtfill");
    std::printf("\nmedians, per step, %dx%d, %d flies:\n", iWidth, iHeight, iFlies);
    std::printf("  animate/step   (clear and plot, no retargeting): %9.1f us\n", fStep);
    std::printf("  animate/flight (25 steps incl. retargeting) / 25: %9.1f us\n",
                fFlight > 0.0 ? fFlight / iFlight : -1.0);
    std::printf("  floor          (clear and plot by hand):         %9.1f us\n", fFloor);
    std::printf("  floor-qtfill   (QImage::fill, plot by hand):     %9.1f us\n", fQtFill);
    printRatio("animate/floor-qtfill", fStep, fQtFill);
    printRatio("animate/flight per step/floor", fFlight > 0.0 ? fFlight / iFlight : -1.0, fFloor);
    printRatio("animate/floor", fStep, fFloor);
    return 0;
}

#include "bench_animate.moc"
