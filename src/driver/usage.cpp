#include "driver/usage.h"

namespace lutorix {

const std::string& UsageText() {
  // The text only informs: it shows -w and -x with two words after the
  // option and leaves several options out. Stored files of users' scripts
  // compare against it, so it stays as it is, tabs and blanks included.
  static const std::string text =
      "This program can run with either comma separated file (\"R,G,B,x,y,Y\") or bin formats.\n"
      "\t\t\t  For csv to ini file, run program as follows:\n"
      " |>Lutorix -f [PATH TO CSV FILE] [Optional:Path to output file]\n"
      "For\t\t\t  bin file (.dat to ini), run as follows:\n"
      "|>Lutorix -b [PATH TO BINARY FILE] [Optional:Path to output file]\n"
      "To save binary\t\t\t  format source data files (LCD_A.dat, LCD_C.dat), run as follows:\n"
      "|>Lutorix -w [PATH TO CSV FILES] [OUTPUT FILE PATH]\n"
      "\t\t\t  To generate a binary version of the gm_1.ini (ct.dat) file using a .csv source "
      "files, run as follows:\n"
      "\t\t\t  |>Lutorix -x [PATH TO CSV FILE] [OUTPUT FILE PATH]\n"
      "\t\t\t  To generate a binary version of gm_1.ini (ct.dat) file using binary input source "
      "files, run as follows:\n"
      "\t\t\t  |>Lutorix -d [PATH TO BINARY FILE] [OUTPUT FILE PATH]\n"
      "\t\t\t  To generate a ct.dat file from a gm_1.ini file, run as follows:\n"
      "\t\t\t  |>Lutorix -r [PATH TO INI FILE]";
  return text;
}

}  // namespace lutorix
