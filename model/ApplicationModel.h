#pragma once
// The program's one application model. The program installs the model it
// owns; before that (and in library tests) a model of its own answers.

#include <boost/shared_ptr.hpp>

class TintWardenModel;

namespace ApplicationModel
{
TintWardenModel& Get();
// An empty pointer goes back to the default model.
void Install(const boost::shared_ptr<TintWardenModel>& rxModel);
} // namespace ApplicationModel
