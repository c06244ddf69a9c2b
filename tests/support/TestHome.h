#pragma once

// Points the user's folders of this test process (HOME and the XDG config, data, cache and
// state folders) into a temporary folder that lives until the process ends, so that nothing a
// test runs (Qt's file dialog history, font and web engine caches, settings) reaches the
// user's own home. The working folder is that temporary folder too, so that a file written
// under a relative name lands there, not in the source or build tree the tests were started
// from. Call first in main, before the application object exists.
void IsolateUserFolders();
