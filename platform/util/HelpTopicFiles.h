/*
 * Offers the page names as shared constants, with which a misspelt page fails at compile time
 * instead of at lookup. The strings live in one source file and are only declared here, so
 * changing a value does not require recompiling its users. GetAll gives the same values as a list,
 * for code that has to go through them all.
 */
#pragma once
// The help pages that dialogs and wizard steps open, by file name. Each
// constant is named after its page.

#include <string>
#include <vector>

namespace HelpTopicFiles
{
// A declaration without a definition is noticed only when a user links, and one left out of
// GetAll's list is not noticed by the compiler at all.
extern const std::string Assigning_a_job_to_a_customer;
// Its file is spelled with a space, so use the constant and do not build the name from the
// identifier.
extern const std::string Color_libraries;
extern const std::string Creating_a_new_database;
extern const std::string Creating_a_user_specific_window_arrangement_and_saving_it_as_a_preset_setting;
extern const std::string Creating_and_managing_a_database_General;
extern const std::string CxF_Browser;
extern const std::string Defining_a_new_series;
extern const std::string Defining_measuring_conditions;
extern const std::string Defining_standards;
extern const std::string Defining_the_settings_for_standards_registration;
extern const std::string Deleting_samples;
extern const std::string Edit_menu;
extern const std::string Entering_a_customer;
extern const std::string Entering_job_designation_job_information;
extern const std::string Linking_an_existing_database;
extern const std::string Loading_reference_colors_from_a_CxF_file;
extern const std::string Loading_reference_colors_from_HueRelay;
extern const std::string Loading_standards;
extern const std::string Measure;
extern const std::string Measuring_and_process_samples_General;
extern const std::string Modifying_current_job;
extern const std::string Modifying_customers_and_entering_new_customers;
extern const std::string Modifying_standards_and_creating_new_standards_General;
extern const std::string Opening_a_job;
extern const std::string Opening_repeat_job;
extern const std::string Organizing_preset_settings;
extern const std::string Printer_setup;
extern const std::string Quick_comparemode;
extern const std::string Selecting_the_sample_group_to_be_displayed;
extern const std::string Selecting_the_type_of_display;
extern const std::string Settings_check_area;
extern const std::string Settings_displays;
extern const std::string Settings_measuring_device;
extern const std::string Settings_program;
extern const std::string Setup;
extern const std::string Switching_between_job_display_and_series_display;

// All of them, in the order above.
const std::vector<std::string>& GetAll();
} // namespace HelpTopicFiles
