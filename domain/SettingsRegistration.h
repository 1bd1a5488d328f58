#pragma once
// Makes the job settings, their filter and the open-window records creatable
// by class identifier and registers their mappers and schema steps.

void RegisterSettingsClasses();
