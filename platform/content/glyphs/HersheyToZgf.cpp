// Build tool: writes Hershey faces (from libhersheyfont) as ZGF files.
// Usage: lumora_hershey_to_zgf OUTDIR FACE...

#include "Glyphs.h"

extern "C" {
#include <hersheyfont.h>
}

#include <QDir>
#include <QSaveFile>

#include <cstdio>

// Loads each face named on the command line, copies its printable ASCII glyphs into a stroke face
// and writes that as one ZGF file named after the face. Faces are handled one after another, and
// the first that cannot be loaded or written ends the run with code 1, leaving the files already
// written in place.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR FACE...\n", argv[0]);
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    for (int a = 2; a < argc; ++a) {
        hershey_font* font = hershey_font_load(argv[a]);
        if (!font) {
            std::fprintf(stderr, "%s: no such Hershey face\n", argv[a]);
            return 1;
        }
        Glyphs::StrokeFace face;
        face.name = QString::fromLocal8Bit(argv[a]);
        // The text height is the cap height: the top of "H" above the base line.
        double top = 0.0;
        if (hershey_glyph* h = hershey_font_glyph(font, 'H'))
            for (hershey_path* p = h->paths; p; p = p->next)
                for (int i = 0; i < p->nverts; ++i)
                    top = std::max(top, static_cast<double>(p->verts[i].y));
        // A face whose "H" is missing or has no point above the base line still needs a positive
        // height, since the ZGF reader refuses zero.
        face.height = top > 0.0 ? top : 21.0;
        for (int c = 32; c < 127; ++c) {
            hershey_glyph* g = hershey_font_glyph(font, static_cast<unsigned char>(c));
            // A space has a width but no paths and must be kept for its advance; only a glyph with
            // neither is left out.
            if (!g || (g->width == 0 && g->npaths == 0))
                continue;
            Glyphs::StrokeGlyph& glyph = face.glyphs[static_cast<char32_t>(c)];
            glyph.advance = g->width;
            for (hershey_path* p = g->paths; p; p = p->next) {
                Glyphs::Path stroke;
                for (int i = 0; i < p->nverts; ++i)
                    stroke.nodes.emplace_back(VX_Point(p->verts[i].x, p->verts[i].y));
                if (stroke.nodes.size() >= 2)
                    glyph.strokes.push_back(std::move(stroke));
            }
        }
        hershey_font_free(font);
        QSaveFile file(out.filePath(face.name + QStringLiteral(".zgf")));
        // QSaveFile puts the new content in place only at commit, so a failed write leaves an
        // existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(Glyphs::WriteZgf(face)) < 0 || !file.commit()) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
