#pragma once
// A step that edits the designation and the further information of a
// database object; the object takes them when the step accepts its data.

#include "platform/wizard/WizardStep.h"

#include <memory>

class Edit;
class FixedText;
class MultiLineEdit;
class objectId;

class ObjectInfoEntryStep : public WizardStep
{
public:
    explicit ObjectInfoEntryStep(objectId& rxObject);
    ~ObjectInfoEntryStep() override;

    std::string GetName() const override { return "ObjectInfoEntry"; }
    std::string GetDirections() const override;
    void CheckStepExecutability() const override {}
    bool IsStepActive() const override { return true; }
    void AcceptData() override;
    bool CanContinue(std::string& rxMessage, bool axConfirm) const override;
    Size GetMinimalSize() const override { return Size(300, 200); }
    void Show(Window& rxPage, const Rectangle& rxArea) override;
    void Hide() override;
    void ResizeStep(Window& rxPage, const Rectangle& rxArea) override;

    // For tests: the fields, empty outside Show to Hide.
    Edit* GetNameField() const { return pmName.get(); }
    MultiLineEdit* GetInfoField() const { return pmInfo.get(); }

private:
    objectId& rmObject;
    std::unique_ptr<FixedText> pmNameLabel;
    std::unique_ptr<Edit> pmName;
    std::unique_ptr<FixedText> pmInfoLabel;
    std::unique_ptr<MultiLineEdit> pmInfo;
};
