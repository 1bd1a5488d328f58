#pragma once
// A box runner for tests: answers the boxes in the order scripted, records
// each box, and reports a box that was not expected.

#include "platform/base/Boxes.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ScriptedBoxRunner : public BoxRunner
{
public:
    // Called for a box with no scripted answer, or whose answer its style cannot
    // give; the default throws std::logic_error. Tests pass ADD_FAILURE. The
    // hundredth box in a row without an answer throws whatever the handler does.
    using UnexpectedHandler = std::function<void(const std::string& rxWhat)>;

    explicit ScriptedBoxRunner(UnexpectedHandler axOnUnexpected = {});

    // Installs a new runner for the lifetime of the returned pointer's scope use.
    static boost::shared_ptr<ScriptedBoxRunner> InstallNew(UnexpectedHandler axOnUnexpected = {});

    void Expect(short axAnswer) { amAnswers.push_back({axAnswer, {}}); }
    // Runs axWhileShown while the box stands, as a user could choose a
    // command then, and answers after it.
    void Expect(short axAnswer, std::function<void()> axWhileShown)
    {
        amAnswers.push_back({axAnswer, std::move(axWhileShown)});
    }
    short Run(const BoxRequest& rxRequest) override;

    const std::vector<BoxRequest>& Shown() const { return amShown; }
    std::vector<std::string> ShownTexts() const;
    bool AllAnswered() const { return amAnswers.empty(); }

private:
    UnexpectedHandler amOnUnexpected;
    struct Answer
    {
        short amAnswer;
        std::function<void()> amWhileShown;
    };
    static constexpr int cgMostUnexpectedInARow = 100;
    std::deque<Answer> amAnswers;
    std::vector<BoxRequest> amShown;
    int amUnexpectedInARow = 0;
};
