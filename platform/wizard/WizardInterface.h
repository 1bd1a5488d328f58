#pragma once
// What a wizard step asks of the wizard that runs it.

#include <boost/shared_ptr.hpp>

#include <string>

class Window;

// Further facts a wizard may offer its steps; none by default.
class WizardInfo
{
public:
    virtual ~WizardInfo() = default;
};

class WizardInterface
{
public:
    virtual ~WizardInterface();
    // The step's data changed: the wizard asks again whether it may go on.
    virtual void StepDataChanged() = 0;
    virtual void Next();
    virtual void DisplayMessage(const std::string& rxText);
    virtual void DisplayWarning(const std::string& rxText);
    virtual void DisplayError(const std::string& rxText);
    virtual int GetNrOfInfoLines() const;
    // The wizard's dialog, the parent of panes and boxes a step opens.
    virtual Window& GetDialogWindow() = 0;
    virtual void Back() = 0;
    virtual void Finish() = 0;
    virtual void Cancel() = 0;
    virtual boost::shared_ptr<WizardInfo> GetWizardInfo();
};
