#include "platform/util/AbstractModel.h"
#include "platform/util/AppName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
class TestModel : public AbstractModel
{
public:
    void Announce() { ModelChanged("GeneralUpdate"); }
};

// Records its calls and runs an action on the first one.
class TestView : public AbstractView
{
public:
    TestView(AbstractModel& rxModel, std::vector<int>& rxLog, int axId) : AbstractView(rxModel), rmLog(rxLog), amId(axId)
    {
        rxModel.RegisterView(*this, "GeneralUpdate");
    }
    void ModelChanged(const std::string&) override
    {
        rmLog.push_back(amId);
        if (amOnCall)
        {
            auto alAction = std::move(amOnCall);
            amOnCall = nullptr;
            alAction();
        }
    }
    std::vector<int>& rmLog;
    int amId;
    std::function<void()> amOnCall;
};

TEST(AbstractModel, EveryViewHearsEachChangeOnceInRegistrationOrder)
{
    TestModel alModel;
    std::vector<int> alLog;
    TestView alA(alModel, alLog, 1), alB(alModel, alLog, 2);
    alModel.RegisterView(alA, "again");
    alModel.Announce();
    EXPECT_EQ(alLog, (std::vector<int>{1, 2}));
}

TEST(AbstractModel, AViewThatLeavesOrDiesDuringANotificationIsSkipped)
{
    TestModel alModel;
    std::vector<int> alLog;
    TestView alFirst(alModel, alLog, 1);
    auto plDying = std::make_unique<TestView>(alModel, alLog, 2);
    TestView alLeaving(alModel, alLog, 3);
    alFirst.amOnCall = [&] {
        plDying.reset();
        alModel.UnregisterView(alLeaving);
    };
    alModel.Announce();
    EXPECT_EQ(alLog, (std::vector<int>{1}));
    alModel.Announce();
    EXPECT_EQ(alLog, (std::vector<int>{1, 1}));
}

TEST(AbstractModel, AViewThatJoinsDuringANotificationHearsTheNextOne)
{
    TestModel alModel;
    std::vector<int> alLog;
    TestView alFirst(alModel, alLog, 1);
    std::unique_ptr<TestView> plLate;
    alFirst.amOnCall = [&] { plLate = std::make_unique<TestView>(alModel, alLog, 2); };
    alModel.Announce();
    EXPECT_EQ(alLog, (std::vector<int>{1}));
    alModel.Announce();
    EXPECT_EQ(alLog, (std::vector<int>{1, 1, 2}));
}

TEST(AbstractModel, AViewMayOutliveItsModel)
{
    std::vector<int> alLog;
    auto plModel = std::make_unique<TestModel>();
    TestView alView(*plModel, alLog, 1);
    plModel.reset();
    SUCCEED(); // the view's destructor does not touch the dead model
}

TEST(AppName, TheVersionTextHasTheAskedComponents)
{
    const ApplicationVersion alVersion(6, 12, 3, 7, "Jul 15 2013");
    EXPECT_EQ(alVersion.GetVersionString(2, false), "6.12");
    EXPECT_EQ(alVersion.GetVersionString(3, true), "6.12.7 Jul 15 2013");
    EXPECT_EQ(alVersion.GetVersionString(0, false), "6");
    EXPECT_EQ(AppName::Instance().GetTitel(), "");
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", alVersion);
    EXPECT_EQ(AppName::Instance().GetTitel(), "TintWarden");
    EXPECT_EQ(AppName::Instance().GetVersionString(), "6.12");
}
} // namespace
