#pragma once
// User settings that several dialogs share, with their group, key, default
// and text form fixed in one place. Flags are stored as decimal numbers
// separated by commas ("1,0").

void ReadToSPMSettings(unsigned char& rxFirst, unsigned char& rxSecond);
void WriteToSPMSettings(unsigned char axFirst, unsigned char axSecond);

void ReadStdOptions(unsigned char& rxFirst, unsigned char& rxSecond, unsigned char& rxThird);
void WriteStdOptions(unsigned char axFirst, unsigned char axSecond, unsigned char axThird);

void ReadJobOptions(unsigned char& rxOptions);
// Writes nothing for a null pointer.
void WriteJobOptions(const unsigned char* pxOptions);

// Whether the display windows are arranged after a job was opened, in job mode and in series mode.
int ReadArrangeWin();
void WriteArrangeWin(unsigned char axArrange);
unsigned char ReadArrangeWinSerie();
void WriteArrangeWinSerie(unsigned char axArrange);
