#pragma once
// Program-wide flags.

// Set by a caller before it shows a modal edit or pick window; the window
// clears it only when it saved or picked a record.
extern bool Cancelou;
