# cmake -DIN=name.ttx -DOUT=renamed.ttx -P rename-font.cmake: the name table (ttx's XML) of the
# page's cut font under a name of its own. The cut is a modified version of the font, and the
# font's licence (the SIL Open Font License) keeps its Reserved Font Name ("Liberation") for the
# original; its notices (copyright, trademark, licence) stay as they are.
file(READ "${IN}" names)
string(REPLACE "Liberation Sans" "Lumo Page Sans" names "${names}")
string(REPLACE "LiberationSans" "LumoPageSans" names "${names}")
file(WRITE "${OUT}" "${names}")
