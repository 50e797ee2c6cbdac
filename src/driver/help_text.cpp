#include "driver/help_text.h"

#include <algorithm>
#include <cstring>

namespace lutorix {

const HelpEntry kModeHelp[] = {
    {"-f CSV", "measurements to gm_1.ini in the working folder"},
    {"-f CSV OUT", "measurements to gm_1.ini at OUT (a folder or an .ini path), corrected"},
    {"-x ID CSV OUT", "measurements to CT.dat in the folder of OUT, for panel ID"},
    {"-c ID CSV OUT", "as -x, and gm_1.ini beside CT.dat"},
    {"-a ID CSV OUT", "as -c, with 7-bit levels"},
    {"-b SOURCE [OUT]", "DAT measurements (a folder or a .dat file) to gm_1.ini"},
    {"-d SOURCE OUT", "DAT measurements (a folder or a .dat file) to CT.dat in the folder of OUT"},
    {"-v SOURCE OUT", "as -d, always corrected"},
    {"-z SOURCE OUT", "BIN measurements (a folder or a .bin file) to CT.dat, corrected"},
    {"-w ID CSV OUT.dat", "measurements to a DAT file, and LCD_C.dat beside it"},
    {"-u ID CSV OUT.bin", "measurements to a BIN file, and adj.bin beside it"},
    {"-q SOURCE OUT.csv", "BIN measurements (a folder or a .bin file) back to a CSV"},
    {"-k CT.dat OUT", "CT.dat to gm_1.ini at OUT"},
    {"-r INI", "gm_1.ini to CT.dat beside it"},
};
const std::size_t kModeHelpCount = sizeof kModeHelp / sizeof kModeHelp[0];

const HelpEntry kLongOptionHelp[] = {
    {"--report MEASUREMENTS CALIBRATION [CALIBRATION2] OUT.html",
     "HTML report of the panel and each profile's predicted grey"},
    {"--export-cal CALIBRATION PROFILE OUT.cal",
     "a profile's ramps as a CAL file (PROFILE all: one file per profile into the folder OUT)"},
    {"--export-icc CALIBRATION PROFILE [MEASUREMENTS] OUT.icc",
     "an ICC display profile whose vcgt tag holds a profile's ramps"},
    {"--info FILE [--text]",
     "describe one of the program's files as JSON, with checks (--text: a short summary)"},
    {"--refine ID MEASUREMENTS OUT [--verified CALIBRATION PROFILE READINGS]...",
     "as -c, with ramps refined from the measured panel's model (--verified: PROFILE's ramps "
     "from the model corrected with readings taken through PROFILE of CALIBRATION)"},
    {"--verify MEASUREMENTS CALIBRATION PROFILE READINGS [OUT.html]",
     "PROFILE verified with READINGS taken through its ramps: measured figures beside the "
     "predicted ones, judged against the lot's tolerances (--tolerances FILE after the words; "
     "exit 5 on a fail), and the report page with a Measured section"},
    {"--patches [--levels N] OUT.ti1",
     "the patches to measure as a CGATS .ti1 for ArgyllCMS's dispread (--levels N: N levels "
     "over 0..255 as well)"},
    {"--patches --verify [--levels N] OUT.ti1|OUT.csv",
     "the patches a calibration is verified with: the grey at every input (--levels N: at the "
     "16 grid inputs and N more), then red, green and blue alone at 255"},
    {"--to-ti3 MEASUREMENTS OUT.ti3", "measurements as a CGATS .ti3, as dispread writes them"},
    {"--lot INPUT OUTPUT [OPTIONS]",
     "each panel of the folder INPUT calibrated as -c into OUTPUT/NAME, judged pass, retest or "
     "fail, and summarised in OUTPUT/lot.csv, lot.json, lot.jsonl, lot.html; a panel's "
     "NAME.verify.csv or .ti3 beside it (verification readings naming their profile) makes "
     "that profile's verdict a measured one; OPTIONS: --refine, --second-pass (refined, and "
     "panels with readings calibrated again with them as --refine --verified), "
     "--tolerances FILE (limits per profile, and [panel] for the panel's own colours), --jobs N, "
     "--reports, --station FILE, --instrument TEXT, --operator TEXT, --db TARGET (records in a "
     "database), --resume (take up unchanged panels), --line LOTS (chart the line's earlier "
     "lots with this one); exit 5 when a panel failed or was not calibrated, else 6 when one "
     "is to retest (a figure's likely range holds its limit)"},
    {"--chart LOTS... [OPTIONS]",
     "control charts over the lots' output folders (each a lot's OUTPUT, or a folder of them): "
     "lot means, control limits, Cpk, shift signals, each station against the others, the "
     "failure reasons; OPTIONS: --tolerances FILE, --profile NAME, --json"},
    {"--rejudge LOT_OUTPUT [--tolerances FILE] [--db TARGET]",
     "a lot's panels judged again under FILE without calculating, into "
     "LOT_OUTPUT/lot.rejudged-N.csv and .json beside its own verdicts (--db: and beside its "
     "records in the database)"},
    {"-c|-x|-a|--refine|--verify ... --db TARGET [OPTIONS]",
     "the calibration or verification of one panel, kept in the records database TARGET; "
     "OPTIONS: --station FILE, --instrument TEXT, --operator TEXT, --tolerances FILE"},
    {"--history DATABASE [OPTIONS]",
     "what the production records in DATABASE (an SQLite file, or postgresql://...) say: every "
     "run, or with --panel ID a panel's whole history, with --lot NAME a lot's runs and verdicts, "
     "with --chart the control charts over the lots recorded (as --chart draws them; --tolerances "
     "FILE, --profile NAME); OPTIONS also: --since DATE, --json"},
    {"--help", "print this text"},
    {"--version", "print the program's version"},
};
const std::size_t kLongOptionHelpCount = sizeof kLongOptionHelp / sizeof kLongOptionHelp[0];

namespace {

constexpr const char* kIntroduction =
    "Usage: lutorix OPTION ARGUMENTS...\n"
    "Computes a laptop panel's gamma ramps from colorimeter measurements and writes\n"
    "them as gm_1.ini and CT.dat; converts, inspects and exports those files.\n"
    "CSV is a measurement file of 61 rows R,G,B,x,y,Y, or CGATS measurements (.ti3);\n"
    "ID is the panel identifier; MEASUREMENTS a CSV, .ti3, DAT or BIN file;\n"
    "CALIBRATION a CT.dat or gm_1.ini file.\n"
    "The one-letter options are accepted in either case.\n";

const HelpEntry kExamples[] = {
    {"lutorix -c LTX0001 panel.csv out/CT.dat", "CT.dat and gm_1.ini into the folder out"},
    {"lutorix -f panel.csv", "gm_1.ini in the working folder"},
    {"lutorix -r out/gm_1.ini", "CT.dat beside out/gm_1.ini"},
    {"lutorix --info out/CT.dat", "what out/CT.dat holds"},
};

// One line per entry, the summaries lined up two blanks after the longest
// call.
void AddEntries(const HelpEntry* entries, std::size_t count, std::string* text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < count; ++i) width = std::max(width, std::strlen(entries[i].call));
  for (std::size_t i = 0; i < count; ++i) {
    std::string call = entries[i].call;
    call.resize(width + 2, ' ');
    *text += "  " + call + entries[i].summary + "\n";
  }
}

}  // namespace

std::string HelpText() {
  std::string text = kIntroduction;
  text += "\nModes:\n";
  AddEntries(kModeHelp, kModeHelpCount, &text);
  text += "\nFurther options:\n";
  AddEntries(kLongOptionHelp, kLongOptionHelpCount, &text);
  text += "\nExamples:\n";
  AddEntries(kExamples, sizeof kExamples / sizeof kExamples[0], &text);
  return text;
}

}  // namespace lutorix
