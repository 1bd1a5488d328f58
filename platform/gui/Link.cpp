/*
 * Keeps link calls for later and manages stacked handlers. CallAsync puts a copy of the link and
 * its data pointer in one queue shared by the program and posts an event; ExecuteAsyncCall then
 * takes the oldest entry. The pointer is stored as it is, so what it points to must live until the
 * call.
 */
#include "platform/gui/Link.h"

#include "platform/gui/Application.h"

#include <deque>
#include <utility>

namespace
{
std::deque<std::pair<Link, void*>>& AsyncCalls()
{
    static std::deque<std::pair<Link, void*>> agCalls;
    return agCalls;
}
} // namespace

void Link::CallAsync(void* pxData) const
{
    AsyncCalls().emplace_back(*this, pxData);
    Application::PostUserEvent(ASYNC_CALL_EVENT, nullptr);
}

bool Link::ExecuteAsyncCall()
{
    auto& rlCalls = AsyncCalls();
    if (rlCalls.empty())
        return false;
    // Copied and taken off the queue before the call, so a handler may queue further calls or run
    // ExecuteAsyncCall itself.
    auto alCall = rlCalls.front();
    rlCalls.pop_front();
    alCall.first.Call(alCall.second);
    return true;
}

void LinkStack::Pop()
{
    if (!amLinks.empty())
        amLinks.pop_back();
}

void LinkStack::Change(const Link& rxLink)
{
    if (amLinks.empty())
        amLinks.push_back(rxLink);
    else
        amLinks.back() = rxLink;
}

const Link& LinkStack::Top() const
{
    static const Link agEmpty;
    return amLinks.empty() ? agEmpty : amLinks.back();
}

bool LinkStack::Call(void* pxData) const
{
    const Link& rlTop = Top();
    if (!rlTop.IsSet())
        return false;
    rlTop.Call(pxData);
    return true;
}
