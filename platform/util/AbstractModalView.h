#pragma once
// A view that runs modally over its model: it registers itself with the
// model for its lifetime and is run through ExecuteView.

#include "platform/util/AbstractModel.h"

class AbstractModalView : public AbstractView
{
public:
    explicit AbstractModalView(AbstractModel& rxModel);
    ~AbstractModalView() override;

    void ModelChanged(const std::string& rxHint) override;
    // Runs the view; true when the user confirmed.
    virtual bool ExecuteView() = 0;

protected:
    // What a change of the model does; the hint is the model's.
    virtual void ModelChanged() = 0;
};
