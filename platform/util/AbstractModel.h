#pragma once
// The model/view base: a model tells every registered view of each change.
// A view may unregister itself, another view or die while a change is being
// announced; views that left are skipped, views that joined wait for the
// next change.

#include <cstdint>
#include <string>
#include <vector>

class AbstractView;

class AbstractModel
{
public:
    AbstractModel() = default;
    // The views still registered are told that the model is gone.
    virtual ~AbstractModel();
    AbstractModel(const AbstractModel&) = delete;
    AbstractModel& operator=(const AbstractModel&) = delete;

    // Registering a view twice keeps one registration (with the new hint).
    virtual void RegisterView(AbstractView& rxView, const std::string& rxHint);
    virtual void UnregisterView(AbstractView& rxView);
    bool IsRegistered(const AbstractView& rxView) const;
    size_t GetNrOfViews() const { return amViews.size(); }

protected:
    // Calls ModelChanged of every registered view, in registration order.
    void ModelChanged(const std::string& rxHint);

private:
    struct Registration
    {
        AbstractView* pmView;
        std::string amHint;
        uint64_t amSerial;
    };
    bool IsStillRegistered(const Registration& rxRegistration) const;

    std::vector<Registration> amViews;
    uint64_t amNextSerial = 1;
};

class AbstractView
{
public:
    explicit AbstractView(AbstractModel& rxModel) : rmModel(rxModel) {}
    // Leaves the model's views when still registered.
    virtual ~AbstractView();
    AbstractView(const AbstractView&) = delete;
    AbstractView& operator=(const AbstractView&) = delete;

    virtual void ModelChanged(const std::string& rxHint) = 0;

protected:
    AbstractModel& rmModel;

private:
    friend class AbstractModel;
    // Registered with a model that still exists.
    bool amRegistered = false;
};
