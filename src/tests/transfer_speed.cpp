// Test 6: reading and changing the transfer-speed constant in the driver file, then starting
// afresh so that the driver paces by the new value.
#include "frame/commands.hpp"
#include "frame/entries.hpp"
#include "frame/keyboard.hpp"
#include "frame/program_error.hpp"
#include "frame/screen_print.hpp"
#include "platform/errors.hpp"
#include "tests/submenu.hpp"
#include "tests/tests.hpp"
#include "tests/tuning.hpp"

namespace trs {
namespace {

constexpr std::size_t kRecordLength = 267;
constexpr std::size_t kConstantOffset = 265;

// Runs a driver-file operation; its failure stops the program with the standard error
// message at the caller's statement.
template <class F>
auto on_driver_file(F&& f, std::source_location where = std::source_location::current()) {
    try {
        return f();
    } catch (const PlatformError& e) {
        throw ProgramError(e.what(), where);
    }
}

std::int16_t constant_of(const std::string& record) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(record[kConstantOffset]) |
                                     static_cast<std::uint8_t>(record[kConstantOffset + 1]) << 8);
}

void draw_submenu_screen(Context& ctx) {
    ProgramState& st = ctx.st;
    ctx.screen.set_viewport(8, 24);
    ctx.screen.clear();
    write_submenu_lines(ctx);
    write_at(ctx, 21, 17, "---------------------------------------------", true);
    write_at(ctx, 22, 17, "Konstanta na adr 0109          DEC        HEX", true);
    locate(ctx, 23, 23);
    print(ctx,
          {"puvodni hodnota         ", integer(st.stored_constant), zone, "  ", st.stored_hex});
    show_submenu_highlight(ctx);
}

void show_new_value(Context& ctx) {
    ProgramState& st = ctx.st;
    st.new_hex = hex_text(st.new_constant);
    locate(ctx, 24, 47);
    print(ctx, {integer(st.new_constant), " ", open});
    write_at(ctx, 24, 59, st.new_hex + " ", false);
    write_at(ctx, 24, 65, "         ", false);
    if (st.new_constant == 125) write_at(ctx, 24, 65, "286/12", false);
    if (st.new_constant == 90) write_at(ctx, 24, 65, "486DX/33", false);
}

// The write of the new constant, then the restart, which on this platform may come back.
void write_and_restart(Context& ctx) {
    ProgramState& st = ctx.st;
    st.driver_record[kConstantOffset] = static_cast<char>(st.new_constant & 0xFF);
    st.driver_record[kConstantOffset + 1] = static_cast<char>((st.new_constant >> 8) & 0xFF);
    on_driver_file([&] { ctx.driver_file->write_first_record(st.driver_record); });
    run_command(ctx, "coldboot.exe");
}

enum class ChangeOutcome { left, written };

ChangeOutcome change_screen(Context& ctx) {
    ProgramState& st = ctx.st;
    st.new_constant = st.stored_constant;
    st.new_hex = st.stored_hex;
    write_at(ctx, 24, 26, "nova hodnota", false);
    locate(ctx, 24, 47);
    print(ctx, {integer(st.new_constant), open});
    write_at(ctx, 24, 59, st.new_hex, false);
    write_at(ctx, 10, 20, "zmena hodnoty - >KURZOR nahoru nebo dolu<", true);
    write_at(ctx, 12, 22, "zapis hodnoty a prebootovani - >ENTER<", true);
    write_at(ctx, 14, 23, "ukonceni beze zmeny hodnoty - >ESC<", true);
    for (;;) {
        wait_for_key(ctx);
        const auto first = static_cast<unsigned char>(st.key_text[0]);
        if (first == 13) {
            write_and_restart(ctx);
            return ChangeOutcome::written;
        }
        if (first == 27) return ChangeOutcome::left;
        if (st.key_text.size() == 1) continue;
        write_at(ctx, 18, 25, std::string(30, ' '), true);
        const int scan = static_cast<unsigned char>(st.key_text[1]);
        const ChangeStep step = step_constant(st.new_constant, scan);
        st.new_constant = step.value;
        show_new_value(ctx);
        if (step.top_hint) write_at(ctx, 18, 25, "vetsi hodnoty - stiskni >PGUP<", true);
        if (step.bottom_hint) write_at(ctx, 18, 25, "mensi hodnoty - stiskni >PGDN<", true);
    }
}

}  // namespace

std::string hex_text(std::int16_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    std::string out;
    do {
        out.insert(out.begin(), kDigits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return out;
}

ChangeStep step_constant(std::int16_t value, int scan_code) {
    int v = value;
    if (scan_code == 72 || scan_code == 73) ++v;
    if (scan_code == 80 || scan_code == 81) --v;
    v = static_cast<std::int16_t>(v);  // a whole number of the interpreter
    // The cursor keys cycle through 64 to 125; only Page Up and Page Down leave that band.
    if (scan_code == 72 && v == 126) v = 64;
    if (scan_code == 80 && v == 63) v = 125;
    if (v < 0) v = 255;
    if (v > 255) v = 0;
    return {static_cast<std::int16_t>(v), v == 125 && scan_code == 72, v == 64 && scan_code == 80};
}

Entry test_transfer_speed(Context& ctx) {
    ProgramState& st = ctx.st;
    if (!show_test_start(ctx, "6", "Test pro nastaveni rychlosti prenosu", 21)) {
        return jump(show_main_menu);
    }
    play_random_tones(ctx);
    ctx.driver_file =
        on_driver_file([&] { return ctx.os.files.open_record_file("trsdrv.bin", kRecordLength); });
    st.driver_record = on_driver_file([&] { return ctx.driver_file->read_first_record(); });
    st.stored_constant = constant_of(st.driver_record);
    st.stored_hex = hex_text(st.stored_constant);
    set_submenu_items(ctx, {"", "ZKUSEBNI KRESBA", "ZMENA RYCHLOSTI", "HELP", "", "KONEC"});
    st.previous_selection = 1;
    for (;;) {
        draw_submenu_screen(ctx);
        submenu_key_loop(ctx);
        if (st.submenu_selection >= 4) break;  // line 4 is never chosen; its entry exits too
        ctx.screen.set_viewport(8, 18);
        ctx.screen.clear();
        ctx.screen.set_viewport(8, 24);
        write_at(ctx, 10, 32, st.submenu_items[static_cast<std::size_t>(st.submenu_selection)],
                 true);
        switch (st.submenu_selection) {
            case 1:
                draw_tuning_sheet(ctx);
                break;
            case 2:
                // A restart that comes back leaves the new value in the file and shows the
                // help pages, as if line 3 had been chosen.
                if (change_screen(ctx) == ChangeOutcome::written) show_help_pages(ctx);
                break;
            default:
                show_help_pages(ctx);
                break;
        }
    }
    on_driver_file([&] { ctx.driver_file->close(); });
    ctx.driver_file.reset();
    play_random_tones(ctx);
    st.test_label.assign(1, ' ');  // one blank (not from a literal: GCC 12 warns falsely there)
    return jump(show_main_menu);
}

}  // namespace trs
