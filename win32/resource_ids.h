#pragma once
// The numbers of the program's resources, shared by the resource scripts and the code.

#define TB_PROGRAM_ICON 1
#define TB_BANNER_PICTURE 101
#define TB_SOCIAL_PICTURE 102
#define TB_LOGO_PICTURE 103
