#pragma once
// Whether an object (a menu, an action) still exists when its own handler
// of an event returns: each event of the kinds watched is handed to it from
// here, and whether it was still there afterwards is kept.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <set>
#include <vector>

class EventSurvival : public QObject
{
public:
    EventSurvival(QObject* pxObject, std::set<QEvent::Type> axTypes) : pmObject(pxObject), amTypes(std::move(axTypes))
    {
        pxObject->installEventFilter(this);
    }
    ~EventSurvival() override
    {
        if (pmObject)
            pmObject->removeEventFilter(this);
    }

    // One entry per event watched: true when the object outlived its handler.
    const std::vector<bool>& Outlived() const { return amOutlived; }

protected:
    bool eventFilter(QObject* pxObject, QEvent* pxEvent) override
    {
        if (amInside || pxObject != pmObject || !amTypes.count(pxEvent->type()))
            return false;
        amInside = true;
        QCoreApplication::sendEvent(pmObject, pxEvent);
        amInside = false;
        amOutlived.push_back(!pmObject.isNull());
        return true;
    }

private:
    QPointer<QObject> pmObject;
    std::set<QEvent::Type> amTypes;
    std::vector<bool> amOutlived;
    bool amInside = false;
};
