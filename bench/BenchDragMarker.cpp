// One step of the drop marker of the job editor's series list (a drag
// moving over it): erasing the old marker, the edge check and the new
// marker. A list of 200 series against one of 10 in the same 200 x 150
// pixel box: a step draws only the visible gaps, so both cost alike.

#include "bench/BenchReport.h"

#include "platform/gui/BasicDragAndDropListBox.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"

#include <memory>
#include <string>

namespace
{
using DragList = BasicDragAndDropListBox<GenericBalloonTextListBox<ListBox>>;

class CountingList : public DragList
{
public:
    using DragList::DragList;
    void Render(const DrawCall& rxCall) override
    {
        ++amDrawn;
        DragList::Render(rxCall);
    }
    long amDrawn = 0;
};

struct SeriesList
{
    explicit SeriesList(int axEntries) : amWork(nullptr)
    {
        guiqt::EnsureQtApplication();
        amWork.SetOutputSizePixel(Size(400, 300));
        pmList = std::make_unique<CountingList>(&amWork, 5);
        pmList->SetPosSizePixel(Point(10, 10), Size(200, 150));
        for (int i = 0; i < axEntries; ++i)
            pmList->InsertEntry(String("Series " + std::to_string(i) + "\tL 50.00 a 10.00 b -5.00"));
        pmList->amQueryDropLink = Link([](void*) { return 1L; });
        pmList->EnableDropTarget(true);
        amWork.Show();
        pmList->Show();
    }
    WorkWindow amWork;
    std::unique_ptr<CountingList> pmList;
};

long gLinesPerStep[2] = {0, 0};

void MarkerStep(benchmark::State& rxState, int axEntries, int axSlot)
{
    SeriesList alList(axEntries);
    long alY = 20;
    long alSteps = 0;
    alList.pmList->amDrawn = 0;
    for (auto _ : rxState)
    {
        DropEvent alEvent(Point(30, alY), DROP_COPY);
        benchmark::DoNotOptimize(alList.pmList->QueryDrop(alEvent));
        alY = alY >= 120 ? 20 : alY + 3;
        ++alSteps;
    }
    gLinesPerStep[axSlot] = alSteps ? alList.pmList->amDrawn / alSteps : 0;
}

void BM_MarkerStep200(benchmark::State& rxState) { MarkerStep(rxState, 200, 0); }
void BM_MarkerStep10(benchmark::State& rxState) { MarkerStep(rxState, 10, 1); }

BENCHMARK(BM_MarkerStep200)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(BM_MarkerStep10)->Unit(benchmark::kMillisecond)->Iterations(2000);
} // namespace

int main(int argc, char** argv)
{
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 3, alReporter);
    PrintRatio(alReporter, "Marker step, 200 series / 10 series", "BM_MarkerStep200", "BM_MarkerStep10", 1.5);
    std::printf("Lines drawn per step: %ld with 200 series, %ld with 10 series\n", gLinesPerStep[0], gLinesPerStep[1]);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
