// What drawing costs the design system: resolving a token (the hex text is parsed
// at every resolution), a ramp colour, and making the shadow and icon images that
// the views cache by address.
#include "design/Design.h"
#include "design/DesignImageProvider.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace vesk;

static void BM_ResolveToken(benchmark::State& state)
{
    const Design::Appearance dark{true, false, true};
    for (auto _ : state)
        benchmark::DoNotOptimize(Design::color(Design::Token::textSecondary, dark));
}
BENCHMARK(BM_ResolveToken);

static void BM_ThreadRampColour(benchmark::State& state)
{
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Design::threadRampColor(t, false));
        t = t > 1 ? 0 : t + 0.013;
    }
}
BENCHMARK(BM_ThreadRampColour);

static void BM_AmbientShadowImage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignImageProvider::shadow(12, 22, QColor(0, 0, 0, 107)));
}
BENCHMARK(BM_AmbientShadowImage)->Unit(benchmark::kMillisecond);

static void BM_IconImage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignImageProvider::icon(QStringLiteral("icon-warning"), Qt::black, 30));
}
BENCHMARK(BM_IconImage)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
