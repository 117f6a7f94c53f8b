#pragma once
// The names a batch's outputs take: "Converted-<source's base name>.mp4", then " (2)", " (3)"...
// where that name is taken. Each is a name that the consoles' drives take (drive_names.h): the
// characters they refuse become "_", and a long base name is cut. Never a listed source's
// (however its folder is reached), never one that another row of the batch took, never a
// folder's, a pipe's or a device's; names that differ only in letter case count as one, as on the
// drives that the consoles read. Rows take their names in list order, as they would one after the
// other, also where several convert at once: a row waits for its turn (Turn) until every row
// before it has taken its name or will take none.
//
// Who touches what: the listed sources are fixed before any row starts (sources_) and only read
// after; lock_ guards the names taken, the folders used, and whose turn it is. It is held while a
// name is chosen (which looks at the folder's entries), never while a file is written.

#include <condition_variable>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/listed_sources.h"
#include "engine/thread_safety.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tb {

class OutputNames {
 public:
  // The batch's sources, absolute, by row.
  OutputNames(System& system, const std::vector<std::filesystem::path>& sources);

  // A row's turn to take its name: from when every row before it has passed its own, to Pass or
  // the end of the Turn.
  class Turn {
   public:
    Turn(OutputNames& names, int row);
    ~Turn() { Pass(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    void Pass();

   private:
    OutputNames& names_;
    int row_;
    bool passed_ = false;
  };

  // The output's name in the folder (absolute, with its trailing delimiter) for the source,
  // taken: no later row gets it. Call it in the row's turn.
  std::filesystem::path Take(const std::filesystem::path& folder,
                             const std::filesystem::path& source) TB_EXCLUDES(lock_);
  // Whether the batch has not used the folder before, however it is spelt; from now on it has.
  bool FirstUse(const std::filesystem::path& folder) TB_EXCLUDES(lock_);
  // What no row may write over, fixed once the sources are known.
  const ListedSources& Sources() const { return sources_; }

 private:
  // Whether a destination would land on another row's output or on a listed source.
  bool Taken(const std::filesystem::path& destination) const TB_REQUIRES(lock_);

  System& system_;
  const ListedSources sources_;

  Mutex lock_;
  std::set<std::string> taken_ TB_GUARDED_BY(lock_);
  std::set<std::string> usedFolders_ TB_GUARDED_BY(lock_);
  // How many rows, from the first, have taken their names (or will take none).
  int namesTaken_ TB_GUARDED_BY(lock_) = 0;
  std::condition_variable turnPassed_;
};

}  // namespace tb
