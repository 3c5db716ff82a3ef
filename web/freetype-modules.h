/*
 * The FreeType modules the browser build links: the page's only font is a TrueType font, drawn
 * hinted by its own instructions in one colour, so the TrueType driver, the SFNT tables, the
 * glyph names and the two outline renderers are all it reaches. Every other driver (Type 1, CFF,
 * CID, PFR, Type 42, Windows FNT, PCF, BDF), the PostScript helpers, the auto-hinter (used only for
 * light hinting or fonts without instructions) and the SDF and SVG renderers are left out, which
 * takes a fifth off the module the page loads. The renderers keep their order, so the one that
 * draws a glyph is the one the native library picks. scripts/web.sh puts this file in place of
 * FreeType's own ftmodule.h.
 */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
