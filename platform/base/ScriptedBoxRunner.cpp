/*
 * Plays a queue of scripted answers to the boxes a test provokes. Run records the request, takes
 * the front answer, runs its callback and checks the answer against the buttons of the box's
 * style. With no answer queued, or one the style lacks, it calls the handler and, if that returns,
 * gives the style's cancel answer.
 */
#include "platform/base/ScriptedBoxRunner.h"

#include <algorithm>
#include <stdexcept>

ScriptedBoxRunner::ScriptedBoxRunner(UnexpectedHandler axOnUnexpected) : amOnUnexpected(std::move(axOnUnexpected))
{
    // Run calls the handler without checking it, so an empty one is replaced here.
    if (!amOnUnexpected)
        amOnUnexpected = [](const std::string& rxWhat) { throw std::logic_error(rxWhat); };
}

boost::shared_ptr<ScriptedBoxRunner> ScriptedBoxRunner::InstallNew(UnexpectedHandler axOnUnexpected)
{
    boost::shared_ptr<ScriptedBoxRunner> plRunner(new ScriptedBoxRunner(std::move(axOnUnexpected)));
    BoxRunner::Install(plRunner);
    return plRunner;
}

short ScriptedBoxRunner::Run(const BoxRequest& rxRequest)
{
    // Recorded before anything can throw, so Shown also holds the box that failed.
    amShown.push_back(rxRequest);
    std::string alWhat = std::string(BoxKindName(rxRequest.amKind)) + " \"" + rxRequest.amText.ToStdString() + "\"";
    short alCancel = BoxCancelAnswer(rxRequest.amStyle);
    if (amAnswers.empty())
    {
        amOnUnexpected("unexpected " + alWhat);
        // A handler that only records would let code that asks again forever hang.
        if (++amUnexpectedInARow >= cgMostUnexpectedInARow)
            throw std::logic_error(std::to_string(amUnexpectedInARow) + " boxes in a row with no scripted answer, the last " +
                                   alWhat);
        return alCancel;
    }
    amUnexpectedInARow = 0;
    // Taken off the queue before the callback runs: a box opened inside the callback must get the
    // next answer, not this one again.
    const Answer alScripted = std::move(amAnswers.front());
    amAnswers.pop_front();
    if (alScripted.amWhileShown)
        alScripted.amWhileShown();
    const short alAnswer = alScripted.amAnswer;
    auto alPossible = BoxAnswersForStyle(rxRequest.amStyle);
    if (std::find(alPossible.begin(), alPossible.end(), alAnswer) == alPossible.end())
    {
        amOnUnexpected("answer " + std::to_string(alAnswer) + " is not a button of " + alWhat);
        return alCancel;
    }
    return alAnswer;
}

std::vector<std::string> ScriptedBoxRunner::ShownTexts() const
{
    std::vector<std::string> alTexts;
    for (const auto& rlBox : amShown)
        alTexts.push_back(rlBox.amText.ToStdString());
    return alTexts;
}
