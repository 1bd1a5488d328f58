#include "platform/util/AbstractModalView.h"

AbstractModalView::AbstractModalView(AbstractModel& rxModel) : AbstractView(rxModel)
{
    rmModel.RegisterView(*this, std::string());
}

// The view part leaves the model (when it still exists).
AbstractModalView::~AbstractModalView() = default;

void AbstractModalView::ModelChanged(const std::string&)
{
    ModelChanged();
}
