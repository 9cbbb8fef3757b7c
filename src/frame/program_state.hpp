// The one record of program-wide values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trs {

// Holds the values that entry points and subroutines share through Context, since a jump carries
// no arguments. A value left here by one entry point is still there when a later one runs.
struct ProgramState {
    // Program frame
    std::int16_t machine_number = 0;
    // Becomes 1 after the first answer, so that returning to the title does not ask again.
    std::int16_t machine_number_asked = 0;
    std::int16_t drawing_order = 1;
    std::string date_text;
    std::string test_label = " ";
    std::int16_t sound_card_present = 0;
    std::string title_text;
    std::string label_end;
    float pi_value = 0.0f;
    std::array<std::string, 18> menu_items{};
    std::int16_t menu_selection = 1;
    std::int16_t previous_selection = 0;
    std::string key_text;
    std::int16_t key_pressed = 0;
    float key_code = 0.0f;

    // Test machinery
    std::string test_name;
    std::string drawing_time_text;
    float label_x = 0.0f;
    float label_y = 0.0f;
    float cross_x = 0.0f;
    float cross_y = 0.0f;
    float stopwatch = 0.0f;
    float stopwatch_start = 0.0f;
    float result_value = 0.0f;
    std::string result_caption;
    std::string result_unit;

    // Submenus of Tests 5 and 6
    std::int16_t submenu_selection = 1;
    std::array<std::string, 6> submenu_items{};

    // Transfer-speed tuning
    std::string driver_record;  // record 1 of the driver file, as read
    std::int16_t stored_constant = 0;
    std::string stored_hex;
    std::int16_t new_constant = 0;
    std::string new_hex;
    float ray_angle = 0.0f;
    std::int16_t ray_number = 0;
};

}  // namespace trs
