// The two help pages of the tuning procedure, in Czech, as bytes of the screen code page.
#include <string_view>

#include "frame/keyboard.hpp"
#include "frame/screen_print.hpp"
#include "tests/tuning.hpp"

namespace trs {
namespace {

// Each line with its leading blanks; doubled blanks and the trailing blank of the eighth
// line of the first page are part of the text.
constexpr std::string_view kPage1[] = {
    // Plotr TRASOLIN K0318 je řízen přes driver  TRSDRV.BIN. TRASOLIN
    "          Plotr TRASOLIN K0318 je \xA9\xA1zen p\xA9"
    "es driver  TRSDRV.BIN. TRASOLIN",
    // nemá žádné zpětné hlášení, zda už pokyny ke kresbě vykonal nebo ne.
    "      nem\xA0 \x91\xA0"
    "dn\x82 zp\x88tn\x82 hl\xA0\xA8"
    "en\xA1, zda u\x91 pokyny ke kresb\x88 vykonal nebo ne.",
    // Pokud by se  příkazy posílali na  paralelní výstup  počítače příliš
    "      Pokud by se  p\xA9\xA1kazy pos\xA1lali na  paraleln\xA1 v\x98stup  po\x87\xA1ta\x87"
    "e p\xA9\xA1li\xA8",
    // rychle, potom by TRASOLIN některé nestačil vykonat a kresba by byla
    "      rychle, potom by TRASOLIN n\x88kter\x82 nesta\x87il vykonat a kresba by byla",
    // poškozena.  O automatické  přizpůsobení  rychlosti vysílání příkazů
    "      po\xA8kozena.  O automatick\x82  p\xA9izp\x96soben\xA1  rychlosti vys\xA1l\xA0n\xA1 "
    "p\xA9\xA1kaz\x96",
    // k rychlosti  počítače se stará  driver, ovšem tato funkce nepracuje
    "      k rychlosti  po\x87\xA1ta\x87"
    "e se star\xA0  driver, ov\xA8"
    "em tato funkce nepracuje",
    // korektně, zvláště na počítačích s  procesorem  386 a vyšším.  Proto
    "      korektn\x88, zvl\xA0\xA8t\x88 na po\x87\xA1ta\x87\xA1"
    "ch s  procesorem  386 a vy\xA8\xA8\xA1m.  Proto",
    // program TRSTEST nabízí možnost ručního doladění driveru.
    "      program TRSTEST nab\xA1z\xA1 mo\x91nost ru\x87n\xA1ho dolad\x88n\xA1 driveru. ",
    // Doladění lze provést změnou konstanty v  driveru  TRSDRV.BIN na
    "          Dolad\x88n\xA1 lze prov\x82st zm\x88nou konstanty v  driveru  TRSDRV.BIN na",
    // adrese 0109, původní hodnota je 7D hex. Zmenšováním této hodnoty se
    "      adrese 0109, p\x96vodn\xA1 hodnota je 7D hex. Zmen\xA8ov\xA0n\xA1m t\x82to hodnoty se",
};

constexpr std::string_view kPage2[] = {
    // přenos zpomaluje a naopak. V praxi je nejleší doladění provést tak,
    "      p\xA9"
    "enos zpomaluje a naopak. V praxi je nejle\xA8\xA1 dolad\x88n\xA1 prov\x82st tak,",
    // že spustíme zkušební kresbu a pokud je v pořádku, konstantu zvětší-
    "      \x91"
    "e spust\xA1me zku\xA8"
    "ebn\xA1 kresbu a pokud je v po\xA9\xA0"
    "dku, konstantu zv\x88t\xA8\xA1-",
    // me. Pokud dopadne špatně,  naopak ji  zmenšíme. Poškození kresby je
    "      me. Pokud dopadne \xA8patn\x88,  naopak ji  zmen\xA8\xA1me. Po\xA8kozen\xA1 kresby je",
    // nejlépe vidět na paprsku č. 11 -zvětší se jeho kostrbatost. Po změ-
    "      nejl\x82pe vid\x88t na paprsku \x87. 11 -zv\x88t\xA8\xA1 se jeho kostrbatost. Po "
    "zm\x88-",
    // ně konstanty a přebootování počítače (o to se postará program auto-
    "      n\x88 konstanty a p\xA9"
    "ebootov\xA0n\xA1 po\x87\xA1ta\x87"
    "e (o to se postar\xA0 program auto-",
    // maticky), znovu spustíme zkušební kresbu, porovnáme výsledky a pří-
    "      maticky), znovu spust\xA1me zku\xA8"
    "ebn\xA1 kresbu, porovn\xA0me v\x98sledky a p\xA9\xA1-",
    // padně pokračujeme stejným způsobem dále.
    "      padn\x88 pokra\x87ujeme stejn\x98m zp\x96sobem d\xA0le.",
};
// "Stiskni libovolnou klávesu !"
constexpr std::string_view kPrompt = "                          Stiskni libovolnou kl\xA0vesu !";

void write_lines(Context& ctx, std::span<const std::string_view> lines, int empty_rows) {
    for (std::string_view line : lines) write_text(ctx, line, true);
    for (int i = 0; i < empty_rows; ++i) write_text(ctx, "", true);
    write_text(ctx, kPrompt, true);
}

}  // namespace

void show_help_pages(Context& ctx) {
    ctx.screen.set_viewport(8, 20);
    ctx.screen.clear();
    write_lines(ctx, kPage1, 1);
    wait_for_key(ctx);
    ctx.screen.clear();
    write_lines(ctx, kPage2, 4);
    wait_for_key(ctx);
}

}  // namespace trs
