// The string table's entries. The texts are the program's voice: each one
// is used exactly as it stands; a prompt's tool tip follows its line break.
#include "string_table.h"

#include <algorithm>
#include <array>

namespace res {
namespace {

// Sorted by number, so that lookups can search.
constexpr std::array kStrings = std::to_array<StringEntry>({
    {128, "flerpomaat\n\nflerpomaat\n\n\nflerpomaat.Document\nflerpomaat Document"},
    {32771, "Apply correct spelling toe current daucument\nSpelling"},
    {32773, "Add new wogts toe Flerps vauculabry"},
    {57344, "flerpomaat"},
    {57345, "Reddy"},
    {57600, "Create a new daucument\nNew"},
    {57601, "Aupe an eixisting daucument\nAupe"},
    {57602, "Clause de active daucument\nClause"},
    {57603, "Save de active daucument\nSave"},
    {57604, "Save de active daucument wit a new name\nSave As"},
    {57605, "Change de printing options\nPage Setup"},
    {57606, "Change de printâh and printing options\nPrint Setup"},
    {57607, "Print the active daucument\nPrint"},
    {57609, "Display full pages\nPrint Preiview"},
    {57616, "Aupe this daucument"},
    {57617, "Aupe this daucument"},
    {57618, "Aupe this daucument"},
    {57619, "Aupe this daucument"},
    {57620, "Aupe this daucument"},
    {57621, "Aupe this daucument"},
    {57622, "Aupe this daucument"},
    {57623, "Aupe this daucument"},
    {57624, "Aupe this daucument"},
    {57625, "Aupe this daucument"},
    {57626, "Aupe this daucument"},
    {57627, "Aupe this daucument"},
    {57628, "Aupe this daucument"},
    {57629, "Aupe this daucument"},
    {57630, "Aupe this daucument"},
    {57631, "Aupe this daucument"},
    {57632, "Eirase de selection\nEirase"},
    {57633, "Eirase eiveirything\nEirase Ol"},
    {57634, "Caupy de seilection and put it on de Clipboagt\nCaupy"},
    {57635, "Cut de seilection and put it on de Clipboagt\nCut"},
    {57636, "Find de speisified text\nFind"},
    {57637, "Insegt Clipboagt contents\nPeest"},
    {57640, "Reipeat de las action\nRepeat"},
    {57641, "Replace speisific text wit different text\nReplace"},
    {57642, "Seilect de entire daucument\nSeilect Ol"},
    {57643, "Undau de las action\nUndau"},
    {57644, "Reidau de preiviahsly undaune action\nReidau"},
    {57653, "Split de active window intau panes\nSplit"},
    {57664, "Display program information, vesion numbâh and caupyright\nAbaht"},
    {57665, "Quit de application; prompts toe save daucuments\nKappe"},
    {57680, "Switch toe de next window pane\nNext Pane"},
    {57681, "Switch back toe de preiviahs window pane\nPreiviahs Pane"},
    {59136, "EXT"},
    {59137, "KAP NâH"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59140, "OVR"},
    {59141, "REC"},
    {59392, "Show or hide de taulbar\nToggle TaulBar"},
    {59393, "Show or hide de status bar\nToggle StatusBar"},
    // The system menu belongs to the window manager here; its prompts stay.
    {61184, "Change de window size"},
    {61185, "Change de window pausition"},
    {61186, "Reiduce de window toe an icon"},
    {61187, "Enlarge de window toe full size"},
    {61188, "Switch toe de next daucument window"},
    {61189, "Switch toe de preiviahs daucument window"},
    {61190, "Clause de active window and prompts toe save de daucuments"},
    {61202, "Restaure de window toe normal size"},
    {61203, "Activate Task Lis"},
    {61445, "Clause print preiview maude\nCancel Preiview"},
});

// find_string does a binary search, which misses entries when the order is broken, so an entry put
// in the wrong place stops the build. Equal neighbours still count as sorted: two entries with one
// number would pass, and the lookup would give the first.
static_assert(std::ranges::is_sorted(kStrings, {}, &StringEntry::id));

}  // namespace

// Gives the whole text as stored: where an entry has both a prompt and a tool tip, they come back
// together with the line break between them, and the caller has to split them.
std::optional<std::string_view> find_string(int id) {
    // Finds the first entry whose number is not below `id`. The projection compares the entries by
    // number alone, so no StringEntry has to be made for the search.
    const auto found = std::ranges::lower_bound(kStrings, id, {}, &StringEntry::id);
    // The search may stop at a neighbour: 57608 has no entry, so it lands on 57609, and the second
    // test turns that into nothing. A number above the last entry, 61445, lands on the end, which
    // must be ruled out before `found` is read.
    if (found == kStrings.end() || found->id != id)
        return std::nullopt;
    // A view of a string literal, which stays valid for the life of the program, so callers may
    // keep it without copying.
    return found->text;
}

// Views the constant table itself and copies nothing. The order promised to callers is the one
// that the assertion above checks at compile time.
std::span<const StringEntry> string_table() {
    return kStrings;
}

}  // namespace res
