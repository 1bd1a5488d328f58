// The program as its own main starts it, with an unstored QuickCompare job
// opened once its event loop runs; with the word "--close-job" the job's
// close then runs, as the job menu's does, so that its store question
// waits. The log says when either state is there; tests signal it then.
// With the word "--failed-check" a failed result check follows instead, its
// error box answered "Yes".

#include "OpenQuickCompareJob.h"

#include "app/TintWardenApplicationInfo.h"
#include "model/JobHandler.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/Application.h"
#include "platform/gui/Timer.h"
#include "platform/util/Check.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class QuickCompareApp : public MyApp
{
public:
    void Main(int axArgc, char* pxArgv[]) override
    {
        std::vector<char*> alArgv(pxArgv, pxArgv + axArgc);
        const auto lTake = [&](const char* pxWanted) {
            const auto alWord = std::find_if(alArgv.begin(), alArgv.end(),
                                             [&](const char* pxWord) { return std::string(pxWord) == pxWanted; });
            if (alWord == alArgv.end())
                return false;
            alArgv.erase(alWord);
            return true;
        };
        const bool alClose = lTake("--close-job");
        const bool alFailedCheck = lTake("--failed-check");
        AutoTimer alOnceRunning;
        alOnceRunning.SetTimeoutHdl(Link([&](void*) {
            if (!Application::IsInExecute())
                return 0L;
            alOnceRunning.Stop();
            OpenQuickCompareJob(*this);
            LogFile::Instance().Write("A QuickCompare job is open", "Test");
            if (alFailedCheck)
            {
                const boost::shared_ptr<ScriptedBoxRunner> plBoxes = ScriptedBoxRunner::InstallNew();
                plBoxes->Expect(RET_YES);
                Check::POET(3L, "kunde", 265);
            }
            if (alClose)
            {
                LogFile::Instance().Write("Its close asks", "Test");
                JobHandler::Instance().CloseJob();
            }
            return 0L;
        }));
        alOnceRunning.SetTimeout(5);
        alOnceRunning.Start();
        MyApp::Main(int(alArgv.size()), alArgv.data());
    }
};

// The identity first, as in the program's main.
TintWardenApplicationInfo agInfo;
QuickCompareApp agApp;
} // namespace

int main(int argc, char* argv[]) { return ApplicationMain(argc, argv); }
