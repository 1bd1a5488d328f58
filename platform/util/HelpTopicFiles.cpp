/*
 * Defines the help page names as string constants and collects them into one list. The values are
 * bare file names with their extension and no folder, the form FindHelpPageFile accepts, so a
 * caller adds neither path nor country. A new page needs three entries at matching places: its
 * declaration in the header, its definition here and its line in GetAll. GetAll builds its list
 * from the constants at the first call, so these must be initialised by then.
 */
#include "platform/util/HelpTopicFiles.h"

namespace HelpTopicFiles
{
// These definitions have external linkage only because the included header declares them extern; a
// namespace-scope const is otherwise private to its own source file, and users elsewhere would
// fail to link.
const std::string Assigning_a_job_to_a_customer = "Assigning_a_job_to_a_customer.html";
// The one value with a space instead of an underscore, so the file name cannot be worked out from
// the constant's name by adding the extension.
const std::string Color_libraries = "Color libraries.html";
const std::string Creating_a_new_database = "Creating_a_new_database.html";
const std::string Creating_a_user_specific_window_arrangement_and_saving_it_as_a_preset_setting = "Creating_a_user_specific_window_arrangement_and_saving_it_as_a_preset_setting.html";
const std::string Creating_and_managing_a_database_General = "Creating_and_managing_a_database_General.html";
const std::string CxF_Browser = "CxF_Browser.html";
const std::string Defining_a_new_series = "Defining_a_new_series.html";
const std::string Defining_measuring_conditions = "Defining_measuring_conditions.html";
const std::string Defining_standards = "Defining_standards.html";
const std::string Defining_the_settings_for_standards_registration = "Defining_the_settings_for_standards_registration.html";
const std::string Deleting_samples = "Deleting_samples.html";
const std::string Edit_menu = "Edit_menu.html";
const std::string Entering_a_customer = "Entering_a_customer.html";
const std::string Entering_job_designation_job_information = "Entering_job_designation_job_information.html";
const std::string Linking_an_existing_database = "Linking_an_existing_database.html";
// The order is alphabetical without regard to case: "from_a" stands before the next constant's
// capital H.
const std::string Loading_reference_colors_from_a_CxF_file = "Loading_reference_colors_from_a_CxF_file.html";
const std::string Loading_reference_colors_from_HueRelay = "Loading_reference_colors_from_HueRelay.html";
const std::string Loading_standards = "Loading_standards.html";
const std::string Measure = "Measure.html";
const std::string Measuring_and_process_samples_General = "Measuring_and_process_samples_General.html";
const std::string Modifying_current_job = "Modifying_current_job.html";
const std::string Modifying_customers_and_entering_new_customers = "Modifying_customers_and_entering_new_customers.html";
const std::string Modifying_standards_and_creating_new_standards_General = "Modifying_standards_and_creating_new_standards_General.html";
const std::string Opening_a_job = "Opening_a_job.html";
const std::string Opening_repeat_job = "Opening_repeat_job.html";
const std::string Organizing_preset_settings = "Organizing_preset_settings.html";
const std::string Printer_setup = "Printer_setup.html";
const std::string Quick_comparemode = "Quick_comparemode.html";
const std::string Selecting_the_sample_group_to_be_displayed = "Selecting_the_sample_group_to_be_displayed.html";
const std::string Selecting_the_type_of_display = "Selecting_the_type_of_display.html";
const std::string Settings_check_area = "Settings_check_area.html";
const std::string Settings_displays = "Settings_displays.html";
const std::string Settings_measuring_device = "Settings_measuring_device.html";
const std::string Settings_program = "Settings_program.html";
const std::string Setup = "Setup.html";
const std::string Switching_between_job_display_and_series_display = "Switching_between_job_display_and_series_display.html";

const std::vector<std::string>& GetAll()
{
    // Holds copies of the strings, made once at the first call; later calls get the same vector,
    // and concurrent first calls wait for one initialisation. A call from the static initialiser
    // of another source file could come before the constants above are constructed, so call it
    // only once main has begun.
    static const std::vector<std::string> cgAll = {
        Assigning_a_job_to_a_customer,
        Color_libraries,
        Creating_a_new_database,
        Creating_a_user_specific_window_arrangement_and_saving_it_as_a_preset_setting,
        Creating_and_managing_a_database_General,
        CxF_Browser,
        Defining_a_new_series,
        Defining_measuring_conditions,
        Defining_standards,
        Defining_the_settings_for_standards_registration,
        Deleting_samples,
        Edit_menu,
        Entering_a_customer,
        Entering_job_designation_job_information,
        Linking_an_existing_database,
        Loading_reference_colors_from_a_CxF_file,
        Loading_reference_colors_from_HueRelay,
        Loading_standards,
        Measure,
        Measuring_and_process_samples_General,
        Modifying_current_job,
        Modifying_customers_and_entering_new_customers,
        Modifying_standards_and_creating_new_standards_General,
        Opening_a_job,
        Opening_repeat_job,
        Organizing_preset_settings,
        Printer_setup,
        Quick_comparemode,
        Selecting_the_sample_group_to_be_displayed,
        Selecting_the_type_of_display,
        Settings_check_area,
        Settings_displays,
        Settings_measuring_device,
        Settings_program,
        Setup,
        Switching_between_job_display_and_series_display};
    // The reference stays valid until static objects are destroyed at exit.
    return cgAll;
}
} // namespace HelpTopicFiles
