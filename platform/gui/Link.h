#pragma once
// A handler: an object's member function (or any function) that gets the
// sender and answers a long. An empty link is "not set" and answers 0.

#include <boost/function.hpp>

#include <type_traits>
#include <vector>

class Link
{
public:
    using Function = boost::function<long(void*)>;

    Link() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<long, F&, void*>>>
    explicit Link(F axFunction) : amFunction(std::move(axFunction)) {}
    template <class T>
    Link(T* pxObject, long (T::*pxMember)(void*))
    {
        if (pxObject && pxMember)
            amFunction = [pxObject, pxMember](void* pxData) { return (pxObject->*pxMember)(pxData); };
    }

    bool IsSet() const { return !amFunction.empty(); }
    // Safe when the handler replaces or clears the link it was called through.
    long Call(void* pxData) const
    {
        if (amFunction.empty())
            return 0;
        Function alFunction = amFunction;
        return alFunction(pxData);
    }

    // Queues the call and posts the user event 4321 to the application; the
    // call runs when that event reaches ExecuteAsyncCall, in posting order.
    void CallAsync(void* pxData) const;
    // Runs the oldest queued call; answers false when none was queued.
    static bool ExecuteAsyncCall();
    static constexpr unsigned long ASYNC_CALL_EVENT = 4321;

private:
    Function amFunction;
};

// Handlers pushed over each other; the top one is the one called.
class LinkStack
{
public:
    void Push(const Link& rxLink) { amLinks.push_back(rxLink); }
    void Pop();
    // Replaces the top handler (pushes one when there is none).
    void Change(const Link& rxLink);
    // An empty link when there is none.
    const Link& Top() const;
    // Answers false when no handler is set.
    bool Call(void* pxData) const;

private:
    std::vector<Link> amLinks;
};
