// TNeoStringGrid: the grid saved to and loaded from a stream.
#include "lib/grid/core/NeoStringGrid.h"

// Writes the cells to Stream: nothing until the stream format exists.
void TNeoStringGrid::SaveToStream(TStream* Stream) { (void)Stream; }

// Reads the cells from Stream: nothing until the stream format exists.
void TNeoStringGrid::LoadFromStream(TStream* Stream) { (void)Stream; }
