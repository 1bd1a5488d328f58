/*
 * Keeps the list of registered views and passes each change on to them. A registration carries a
 * serial from a counter that only goes up, so an announcement can compare its copied list with the
 * live one. The flag in each view follows its registration, and the view's destructor reads it
 * before it touches the model.
 */
#include "platform/util/AbstractModel.h"

#include <algorithm>

AbstractModel::~AbstractModel()
{
    // A view that outlives the model must not call UnregisterView through its dangling reference,
    // so its flag is cleared here.
    for (const Registration& rlRegistration : amViews)
        rlRegistration.pmView->amRegistered = false;
}

void AbstractModel::RegisterView(AbstractView& rxView, const std::string& rxHint)
{
    for (Registration& rlRegistration : amViews)
        if (rlRegistration.pmView == &rxView)
        {
            // The registration keeps its place and serial, so an announcement under way still
            // reaches the view.
            rlRegistration.amHint = rxHint;
            return;
        }
    amViews.push_back(Registration{&rxView, rxHint, amNextSerial++});
    rxView.amRegistered = true;
}

void AbstractModel::UnregisterView(AbstractView& rxView)
{
    std::erase_if(amViews, [&rxView](const Registration& rxRegistration) { return rxRegistration.pmView == &rxView; });
    rxView.amRegistered = false;
}

bool AbstractModel::IsRegistered(const AbstractView& rxView) const
{
    return std::any_of(amViews.begin(), amViews.end(),
                       [&rxView](const Registration& rxRegistration) { return rxRegistration.pmView == &rxView; });
}

bool AbstractModel::IsStillRegistered(const Registration& rxRegistration) const
{
    // The serial tells a view that left from a new one at the same address.
    return std::any_of(amViews.begin(), amViews.end(), [&rxRegistration](const Registration& rxOther) {
        return rxOther.amSerial == rxRegistration.amSerial;
    });
}

void AbstractModel::ModelChanged(const std::string& rxHint)
{
    // The loop runs over a copy, since a view that joins or leaves during its call would
    // invalidate iterators into amViews.
    const std::vector<Registration> alViews = amViews;
    for (const Registration& rlRegistration : alViews)
        if (IsStillRegistered(rlRegistration))
            rlRegistration.pmView->ModelChanged(rxHint);
}

AbstractView::~AbstractView()
{
    if (amRegistered)
        rmModel.UnregisterView(*this);
}
