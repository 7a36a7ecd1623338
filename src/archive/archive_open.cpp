/*
 * Clears the archive settings for a new cycle and later opens what the define block asked for, so
 * the reset must run before that block and the opening after it.
 */
#include "archive/archive_open.h"

#include "app/engine_state.h"
#include "archive/mv2_lookup.h"
#include "archive/mva_lookup.h"
#include "platform/files.h"

void ResetArchivesForCycle(EngineState& s) {
  ArchiveState& a = s.archives;
  a.mva_on = a.prefix_a = a.prefix_b = a.mv2_on = false;
  a.mva_dir.clear();
  a.add_mva_dir.clear();
  a.mva_dir_refused = a.add_mva_dir_refused = false;
  a.mv2_index.clear();
  a.archive_plugins.clear();
  a.picture_plugins.clear();
  a.sound_plugins.clear();
}

void OpenArchivesForExecution(EngineState& s) {
  ArchiveState& a = s.archives;
  if (a.mva_on && !a.mva_index.built) BuildMvaIndex(a);
  // The file's presence alone decides this; the mv2 command is not consulted.
  if (GameFileExists("00.mv2")) {
    a.mv2_on = true;
    ReadMv2Indices(s);
  }
}
