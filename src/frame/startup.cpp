
/*
 * Prepares the program state, the text screen and the plotter channel, then shows the title and
 * asks for the machine number. start_up is the first entry point and runs ahead of the menu;
 * show_title_and_menu is also the way back from the instructions, and then skips the question.
 */
#include "frame/commands.hpp"
#include "frame/entries.hpp"
#include "frame/input.hpp"
#include "frame/menu.hpp"
#include "frame/screen_print.hpp"

namespace trs {
namespace {

constexpr const char* kMenuTexts[18] = {
    "",
    "Test 1 - test TRASOLINU K318",
    "Test 2 - zkusebni kresba - znak KOVERY",
    "Test 3 - kresba raketoplanu Kolumbie",
    "Test 4 - kresba raketoplanu Shuttle",
    "",
    "Test 5 - pohybove funkce TRASOLINu",
    "Test 6 - test pro nastaveni rychlosti prenosu",
    "Vypis navodu k obsluze",
    "",
    "zmena poradi vykresu",
    "zmena cisla stroje",
    "zmena datumu",
    "",
    "",
    "UKONCENI PROGRAMU",
    "Vyber a zmena = >KLAVESY SE SIPKAMI<",
    "Potvrzeni = >ENTER<",
};

// Pads one-digit days and months, so 7 becomes "07" and 12 stays as it is.
std::string two_digits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

Entry start_up(Context& ctx) {
    ProgramState& st = ctx.st;
    run_command(ctx, "vgacs.com /k");
    st.machine_number_asked = 0;
    // The text screen is always 80 x 25 here, and row 25 has no function-key line.
    ctx.screen.set_full_viewport();
    ctx.screen.clear();
    st.title_text = "TRSTEST v.3.0 - 21/3/93-31/8/95";
    st.test_label = " ";
    st.menu_selection = 1;
    st.drawing_order = 1;
    st.label_end = "\r";
    st.pi_value = 3.1415927f;
    set_normal_colors(ctx);
    const Date d = ctx.os.clock.today();
    st.date_text = two_digits(d.day) + "." + two_digits(d.month) + "." + std::to_string(d.year);
    for (int i = 1; i <= 17; ++i) {
        if (kMenuTexts[i][0] != '\0') st.menu_items[static_cast<std::size_t>(i)] = kMenuTexts[i];
    }
    const auto sound = ctx.os.environment.get("SOUND");
    // Only these two exact spellings count; an unset variable or mixed case gives 0.
    st.sound_card_present = sound && (*sound == "c:\\sbpro" || *sound == "C:\\SBPRO") ? 1 : 0;
    ctx.channel.open(ctx.os.devices);
    return jump(show_title_and_menu);
}

Entry show_title_and_menu(Context& ctx) {
    ctx.screen.set_viewport(1, 2);
    write_at(ctx, 1, 16, "Testy pro TRASOLIN K318 v.3.0 - 21.3.93-31.8.95", false);
    ctx.screen.set_viewport(3, 20);
    if (ctx.st.machine_number_asked == 1) return jump(show_main_menu);
    // Row 20 is the viewport's last row, so refused answers scroll rows 3 to 20 and leave the
    // title above in place.
    locate(ctx, 20, 24);
    ask_number(ctx, "NAPIS CISLO STROJE : ", ctx.st.machine_number);
    ctx.st.machine_number_asked = 1;
    return jump(show_main_menu);
}

}  // namespace trs
