#pragma once
// The mark of a summary row: one cell graphic of kind ctSummary that the column-0 cell of every
// summary row of every grid holds, so that a million groups do not make a million graphics. It is
// never changed and never freed with a cell: its class is not TCellGraphic itself (freeing a cell's
// properties frees only a graphic of that class) and FreeCellGraphic leaves it.
class TCellGraphic;

TCellGraphic* SummaryMark();
