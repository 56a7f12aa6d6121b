#pragma once
// Program-wide flags.

// Set by a caller before it shows a modal edit or pick window; the window
// clears it only when it saved or picked a record.
extern bool Cancelou;
// Set when the leader crosses the line after the race time is up, so the
// additional laps are being counted; cleared only by the start of the heat.
extern bool VoltasAdicionaisAtivas;
