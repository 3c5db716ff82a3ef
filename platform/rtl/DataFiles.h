#pragma once
// Where the program's own files lie. A copied build folder keeps its images beside the
// executable; an install keeps them in its data folder (share/lumojump), found relative to the
// executable so that a moved prefix still works.
#include <string>

// The folder of the running executable (resolved, without a trailing '/'); empty when the
// system does not say.
std::string ExecutableFolder();

// Path as given when it exists. When it does not and it names a file directly in ExecutableFolder,
// the same file name in DataFolder is returned if that one exists. Anything else comes back
// unchanged, so a missing file fails exactly where it failed before.
std::string ResolveDataFile(const std::string& Path);

// Only for tests: the folders ResolveDataFile compares against and falls back to. Empty strings
// restore the real ones.
void SetDataFoldersForTest(const std::string& ExeFolder, const std::string& DataFolder);
