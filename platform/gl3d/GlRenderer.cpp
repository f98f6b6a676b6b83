/*
 * Gathers a frame as lists and draws them in one go into an offscreen OpenGL framebuffer, whose
 * pixels end up in a QImage that the labels are painted on. A frame runs from Ready through the
 * calls that describe the scene to Finish; those calls only append to the lists and widen the
 * depth range that Finish turns into the projection. Between BeginSelection and EndSelection the
 * same calls feed the CPU picker instead. Mesh buffers are kept per entity across frames, and the
 * pointer handlers move the camera and flag that a new frame is due.
 */
#include "GlRenderer.h"

#include "GlCoarseMesh.h"

#include <Entity.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// Only a request: the driver may answer with another version or kind of context, so the context
// obtained is checked with AtLeast33.
QSurfaceFormat WantedFormat()
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    return f;
}

// OpenGL ES is turned down whatever its version, since the shaders are written in desktop GLSL
// 3.30. Versions compare as pairs, major first: 4.1 passes, 3.2 does not.
bool AtLeast33(const QSurfaceFormat& f)
{
    return f.renderableType() == QSurfaceFormat::OpenGL && f.version() >= qMakePair(3, 3);
}

// One bit per button, so that `held` can record several at once and Release can clear one without
// touching the others.
constexpr int MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_MBUTTON = 0x0010;
// 0x00BBGGRR. Light, as the 2-D canvas: the pens' colours (black the first) read the same.
constexpr std::uint32_t Background = 0x00F1EEEC;
constexpr double AxisPixels = 70.0;
/// Of the depth range -1 .. 1: some 80 steps of a 24-bit depth buffer.
constexpr float LineDepthBias = 1e-5f;
/// Pixels of a right drag that zoom by a factor e.
constexpr double ZoomDragPixels = 100.0;

// Red is the lowest byte: 0x002828D2 becomes red 210, green 40, blue 40. The top byte is dropped.
QColor ToQColor(std::uint32_t c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

double Dot(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The bias is multiplied by w so that it is still the same shift in depth after the division by w;
// subtracting it brings the vertex nearer to the viewer. The world position is handed on for the
// fragment shader's derivatives.
const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 viewProjection;
uniform float depthBias;
out vec3 world;
void main()
{
    world = position;
    gl_Position = viewProjection * vec4(position, 1.0);
    gl_Position.z -= depthBias * gl_Position.w;
}
)";

// Flat shading from the screen derivatives of the world position: no normals to upload, and
// both sides of a surface lit alike.
const char* FragmentShader = R"(#version 330 core
in vec3 world;
uniform vec3 colour;
uniform int lit;
uniform vec3 light;
out vec4 fragment;
void main()
{
    if (lit != 0) {
        vec3 n = normalize(cross(dFdx(world), dFdy(world)));
        float d = abs(dot(n, light));
        fragment = vec4(colour * (0.3 + 0.7 * d), 1.0);
    } else {
        fragment = vec4(colour, 1.0);
    }
}
)";

/// A run of primitives of one colour and lighting in a frame's vertex list.
struct Batch
{
    std::uint32_t colour;
    bool lit;
    // Counted in vertices, not floats, as glDrawArrays wants them.
    GLint first;
    GLsizei count;
};

// The GPU copy of one entity's mesh. The index buffer holds the full list followed by the thinned
// one; `full` and `held` are their lengths in indices, so the thinned list starts at element
// `full`. A zero vao means that nothing is allocated yet.
struct MeshBuffers
{
    std::uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei full = 0, held = 0;
    // Set when the current frame draws the mesh; Finish frees the entries left false.
    bool used = false;
};

// A mesh queued for Finish. Owner and triangles are referred to, not copied, so both must stay
// alive until Finish has run.
struct MeshDraw
{
    const CEntity* owner;
    std::span<const CTriChip> triangles;
    std::uint32_t colour;
    bool lit;
};

struct Label
{
    CPoint3D at;
    QString text;
    std::uint32_t colour;
    int placement; // 0 below, 1 left, 2 beside an axis' end
};

/// A vertex list drawn with one buffer, uploaded only when it differs from the last frame's.
struct Stream
{
    // `uploaded` mirrors what the buffer holds: a second copy in memory, so that an unchanged
    // frame costs a comparison and not a transfer.
    std::vector<float> vertices, uploaded;
    std::vector<Batch> batches;
    GLuint vao = 0, vbo = 0;

    void Add(const CPoint3D& p)
    {
        vertices.push_back(static_cast<float>(p.x));
        vertices.push_back(static_cast<float>(p.y));
        vertices.push_back(static_cast<float>(p.z));
    }
    // Opens a batch, or goes on with the last one when colour and lighting match, which saves a
    // draw call. End must follow once the vertices are added.
    void Start(std::uint32_t colour, bool lit)
    {
        const GLint first = static_cast<GLint>(vertices.size() / 3);
        if (!batches.empty() && batches.back().colour == colour && batches.back().lit == lit)
            return;
        batches.push_back({colour, lit, first, 0});
    }
    // Counts from the batch's first vertex, so a continued batch grows to cover both runs: begun
    // at vertex 6, with 10 now in the list, it holds 4. Needs a batch, so Start comes first.
    void End() { batches.back().count = static_cast<GLsizei>(vertices.size() / 3) - batches.back().first; }
    // `uploaded` stays, or the next Upload could not tell that the buffer already holds the same
    // vertices.
    void Clear()
    {
        vertices.clear();
        batches.clear();
    }
};

} // namespace

struct CGlRenderer::Impl
{
    // Members are destroyed in reverse order, so the surface outlives the context that is made
    // current on it.
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::unique_ptr<QOpenGLShaderProgram> program;
    int uViewProjection = -1, uColour = -1, uLit = -1, uLight = -1, uDepthBias = -1;
    QImage image;
    GCamera camera;
    int width = 1, height = 1;

    // The stack of pick names. While picking, primitives go under the top one; with the stack
    // empty they are skipped.
    std::vector<std::uint32_t> names;
    bool selecting = false;
    CGlPicker picker;

    /// The axes come last so that grid lines through the origin do not cover them.
    Stream lines, triangles, axes;
    bool drawingAxes = false;
    std::vector<MeshDraw> meshes;
    std::vector<Label> labels;
    // Keyed by the entity's address; an entry lasts until a frame is finished without that entity.
    std::unordered_map<const CEntity*, MeshBuffers> cache;
    // The range of the frame's points along the view direction, measured from the camera's target;
    // meaningful only while anyDepth is true.
    double nearDepth = 0, farDepth = 0;
    bool anyDepth = false;

    // Pointer state.
    enum class Drag
    {
        None,
        Orbit,
        Pan,
        Zoom
    } drag = Drag::None;
    unsigned held = 0;
    int lastX = 0, lastY = 0, pressX = 0, pressY = 0;
    bool needRender = false;
    // Lets Release ask for a new frame only when the last one really left triangles out.
    bool lastFrameThinned = false;
    std::size_t lastFrameTriangles = 0;

    bool MakeCurrent() { return context.makeCurrent(&surface); }
    QOpenGLExtraFunctions* Gl() { return context.extraFunctions(); }
    // Measures with the camera as it stands at this moment, so the camera has to be placed before
    // the scene is described, not between that and Finish.
    void Depth(const CPoint3D& p)
    {
        const double d = Dot(p - camera.target(), camera.forward());
        // One broken point must not take the depth range, and with it the picture, away.
        if (!std::isfinite(d))
            return;
        nearDepth = anyDepth ? std::min(nearDepth, d) : d;
        farDepth = anyDepth ? std::max(farDepth, d) : d;
        anyDepth = true;
    }
    void Upload(Stream& s);
    void Draw(Stream& s, GLenum mode, float bias);
    MeshBuffers* Mesh(const MeshDraw& d);
    void FreeMesh(MeshBuffers& b);
    std::array<float, 16> ViewProjection() const;
    void Press(Drag mode, unsigned bit, int x, int y);
    void Release(unsigned bit);
    bool BeginGl();
    void ReadBack();
};

// Goes through the setup on a throwaway surface and context and stops at the first step that
// fails, with the reason in whyNot. Both are locals, so nothing is kept; on success whyNot is
// untouched.
bool ProbeOpenGl(QString& whyNot)
{
    // Qt makes offscreen surfaces and contexts only under a QGuiApplication; a plain
    // QCoreApplication, or none at all, ends here with a message.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        whyNot = QStringLiteral("OpenGL needs a graphical application.");
        return false;
    }
    QOffscreenSurface surface;
    surface.setFormat(WantedFormat());
    surface.create();
    if (!surface.isValid()) {
        whyNot = QStringLiteral("No offscreen surface for OpenGL can be made.");
        return false;
    }
    QOpenGLContext context;
    context.setFormat(WantedFormat());
    if (!context.create()) {
        whyNot = QStringLiteral("No OpenGL context can be made.");
        return false;
    }
    if (!AtLeast33(context.format())) {
        whyNot = QStringLiteral("OpenGL %1.%2 is below the 3.3 needed.")
                     .arg(context.format().majorVersion())
                     .arg(context.format().minorVersion());
        return false;
    }
    if (!context.makeCurrent(&surface)) {
        whyNot = QStringLiteral("The OpenGL context cannot be made current.");
        return false;
    }
    context.doneCurrent();
    return true;
}

CGlRenderer::CGlRenderer() : m(std::make_unique<Impl>()) {}

// Gives null, with the reason in whyNot, when a step fails. The context is released again before
// returning, so each later use makes it current for itself.
std::unique_ptr<CGlRenderer> CGlRenderer::Create(QString& whyNot)
{
    if (!ProbeOpenGl(whyNot))
        return nullptr;
    std::unique_ptr<CGlRenderer> r(new CGlRenderer());
    Impl& d = *r->m;
    d.surface.setFormat(WantedFormat());
    d.surface.create();
    d.context.setFormat(WantedFormat());
    if (!d.surface.isValid() || !d.context.create() || !AtLeast33(d.context.format()) || !d.MakeCurrent()) {
        whyNot = QStringLiteral("The OpenGL context of the 3-D view cannot be made.");
        return nullptr;
    }
    d.program = std::make_unique<QOpenGLShaderProgram>();
    if (!d.program->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader) ||
        !d.program->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader) || !d.program->link()) {
        whyNot = QStringLiteral("The 3-D view's shaders do not build: %1").arg(d.program->log().trimmed());
        // Dropped while the context is still current, since deleting the program needs it.
        d.program.reset();
        d.context.doneCurrent();
        return nullptr;
    }
    d.uViewProjection = d.program->uniformLocation("viewProjection");
    d.uColour = d.program->uniformLocation("colour");
    d.uLit = d.program->uniformLocation("lit");
    d.uLight = d.program->uniformLocation("light");
    d.uDepthBias = d.program->uniformLocation("depthBias");
    QOpenGLExtraFunctions* gl = d.Gl();
    // The vertex layout is recorded in each vertex array while its buffer is still empty. It
    // refers to the buffer by name, so Upload can refill the buffer without setting the layout
    // again.
    for (Stream* s : {&d.lines, &d.triangles, &d.axes}) {
        gl->glGenVertexArrays(1, &s->vao);
        gl->glGenBuffers(1, &s->vbo);
        gl->glBindVertexArray(s->vao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    gl->glBindVertexArray(0);
    d.context.doneCurrent();
    return r;
}

CGlRenderer::~CGlRenderer()
{
    // OpenGL objects can be deleted only with their context current. For that reason the program
    // and the framebuffer are dropped by hand below and not left to the members' destruction,
    // which comes after doneCurrent.
    if (!m->MakeCurrent())
        return;
    QOpenGLExtraFunctions* gl = m->Gl();
    for (auto& [owner, b] : m->cache)
        m->FreeMesh(b);
    for (Stream* s : {&m->lines, &m->triangles, &m->axes}) {
        gl->glDeleteBuffers(1, &s->vbo);
        gl->glDeleteVertexArrays(1, &s->vao);
    }
    m->program.reset();
    m->fbo.reset();
    m->context.doneCurrent();
}

void CGlRenderer::PushName(std::uint32_t name)
{
    // Ready does not clear the stack, so a push needs its own pop, or the name goes on covering
    // what is picked later.
    m->names.push_back(name);
}

void CGlRenderer::PopName()
{
    if (!m->names.empty())
        m->names.pop_back();
}

void CGlRenderer::DrawLine(const CPoint3D& p, const CPoint3D& q)
{
    const CPoint3D pts[2] = {p, q};
    DrawPolyline(pts, false);
}

// Writes separate segments of two vertices each, so that polylines of one colour share a batch
// without being joined. Three points, closed, give 3 segments and 6 vertices; fewer than two
// points draw nothing.
void CGlRenderer::DrawPolyline(std::span<const CPoint3D> points, bool closed)
{
    if (points.size() < 2)
        return;
    if (m->selecting) {
        if (m->names.empty())
            return;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            m->picker.Line(points[i], points[i + 1], m->names.back());
        if (closed)
            m->picker.Line(points.back(), points.front(), m->names.back());
        return;
    }
    Stream& s = m->drawingAxes ? m->axes : m->lines;
    s.Start(m_colour, false);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        s.Add(points[i]);
        s.Add(points[i + 1]);
        m->Depth(points[i]);
    }
    // The loop measures only the start of each segment, so the last point is still owed.
    m->Depth(points.back());
    if (closed) {
        s.Add(points.back());
        s.Add(points.front());
    }
    s.End();
}

void CGlRenderer::DrawTriangles(std::span<const CPoint3D> vertices)
{
    // Whole triangles only: 8 vertices count as 6. A stray vertex would shift the corners of every
    // triangle added after it to the shared list.
    const std::size_t n = vertices.size() / 3 * 3;
    if (n == 0)
        return;
    if (m->selecting) {
        if (!m->names.empty())
            m->picker.Triangles(vertices.first(n), m->names.back());
        return;
    }
    Stream& s = m->triangles;
    s.Start(m_colour, m_lighting);
    for (std::size_t i = 0; i < n; ++i) {
        s.Add(vertices[i]);
        m->Depth(vertices[i]);
    }
    s.End();
}

void CGlRenderer::DrawMesh(const CEntity& owner, std::span<const CTriChip> triangles)
{
    if (triangles.empty())
        return;
    if (m->selecting) {
        if (!m->names.empty())
            m->picker.Mesh(triangles, m->names.back());
        return;
    }
    // The corners of the owner's box stand in for the vertices, which spares a walk over a large
    // mesh; the box must therefore enclose the triangles, or the depth range may cut them. Bits 0,
    // 1 and 2 of i choose the far side in x, y and z: i = 5 is max x, min y, max z. An empty box
    // adds nothing, but the mesh is still queued.
    const CBox3D& box = owner.GetBox();
    if (!box.IsEmpty()) {
        for (int i = 0; i < 8; ++i)
            m->Depth({i & 1 ? box.m_max.x : box.m_min.x, i & 2 ? box.m_max.y : box.m_min.y,
                      i & 4 ? box.m_max.z : box.m_min.z});
    }
    m->meshes.push_back({&owner, triangles, m_colour, m_lighting});
}

void CGlRenderer::Ready()
{
    // A pick left open must not swallow the frames after it.
    m->selecting = false;
    // Only what was gathered for the frame goes; the camera, the mesh buffers and the last picture
    // stay.
    m->lines.Clear();
    m->triangles.Clear();
    m->axes.Clear();
    m->meshes.clear();
    m->labels.clear();
    m->anyDepth = false;
}

void CGlRenderer::DrawCoord()
{
    // The scale is model units per pixel, so the axes keep their size on the screen at any zoom:
    // at 0.5 they are 35 units long.
    const double length = AxisPixels * m->camera.scale();
    // m_colour is borrowed for each axis and given back at the end.
    const std::uint32_t colour = m_colour;
    const struct
    {
        CPoint3D end;
        std::uint32_t colour;
        const char* name;
    } axes[3] = {{{length, 0, 0}, 0x002828D2, "X"},
                 {{0, length, 0}, 0x001E961E, "Y"},
                 {{0, 0, length}, 0x00DC5028, "Z"}};
    // Makes DrawLine write to the axes' own stream.
    m->drawingAxes = true;
    for (const auto& a : axes) {
        m_colour = a.colour;
        DrawLine(CPoint3D(), a.end);
        if (!m->selecting)
            m->labels.push_back({a.end, QString::fromLatin1(a.name), a.colour, 2});
    }
    m->drawingAxes = false;
    m_colour = colour;
}

void CGlRenderer::DrawCoordText(const CPoint3D& p, double value, int axis)
{
    if (m->selecting)
        return;
    // Grid values are whole or short decimals; no "-0".
    const double v = std::abs(value) < 5e-10 ? 0.0 : value;
    // Ten significant digits hide rounding noise: 0.1 + 0.2 shows as 0.3. Axis 0 puts the text
    // below its point, any other to the left of it.
    m->labels.push_back({p, QString::number(v, 'g', 10), m_colour, axis == 0 ? 0 : 1});
}

// Takes the camera's matrix and replaces its third row, which gives the depth; the matrix is
// stored by columns, so that row is elements 2, 6, 10 and 14. Depths 0 to 100 get a margin of 5,
// hence lo = -5, hi = 105, mid = 50 and half = 55: depth 0 lands at -0.91 and depth 100 at 0.91.
std::array<float, 16> CGlRenderer::Impl::ViewProjection() const
{
    std::array<float, 16> vp = camera.view_projection();
    // Depth from what the frame holds, with a margin, so nothing drawn is cut by the slab.
    double lo = anyDepth ? nearDepth : -1.0, hi = anyDepth ? farDepth : 1.0;
    // At least 1 on each side, so that a flat scene seen face-on, where lo equals hi, still leaves
    // a half to divide by.
    const double margin = std::max(1.0, 0.05 * (hi - lo));
    lo -= margin;
    hi += margin;
    const double mid = (lo + hi) / 2, half = (hi - lo) / 2;
    const CPoint3D f = camera.forward();
    vp[2] = static_cast<float>(f.x / half);
    vp[6] = static_cast<float>(f.y / half);
    vp[10] = static_cast<float>(f.z / half);
    vp[14] = static_cast<float>(-(Dot(camera.target(), f) + mid) / half);
    return vp;
}

void CGlRenderer::Impl::Upload(Stream& s)
{
    if (s.vertices == s.uploaded)
        return;
    QOpenGLExtraFunctions* gl = Gl();
    gl->glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(float)),
                     s.vertices.empty() ? nullptr : s.vertices.data(), GL_DYNAMIC_DRAW);
    s.uploaded = s.vertices;
}

// Expects the program and framebuffer bound by BeginGl and the stream already uploaded.
void CGlRenderer::Impl::Draw(Stream& s, GLenum mode, float bias)
{
    if (s.batches.empty())
        return;
    QOpenGLExtraFunctions* gl = Gl();
    gl->glBindVertexArray(s.vao);
    // A float for the bias below, which falls from twice `bias` at the first batch towards once at
    // the last: with four batches 2, 1.75, 1.5 and 1.25 times.
    const auto n = static_cast<float>(s.batches.size());
    for (std::size_t i = 0; i < s.batches.size(); ++i) {
        const Batch& b = s.batches[i];
        // Lines in one plane meet at depths a rounding apart: the one drawn earlier comes a
        // little nearer, so the scene's lines lie over the grid drawn after them, not dashed.
        program->setUniformValue(uDepthBias, bias * (1.0f + (n - static_cast<float>(i)) / n));
        const QColor c = ToQColor(b.colour);
        program->setUniformValue(uColour, QVector3D(c.redF(), c.greenF(), c.blueF()));
        program->setUniformValue(uLit, b.lit ? 1 : 0);
        gl->glDrawArrays(mode, b.first, b.count);
    }
}

// Needs the context current. OpenGL ignores zero names, so an entry that was never filled may be
// passed too.
void CGlRenderer::Impl::FreeMesh(MeshBuffers& b)
{
    QOpenGLExtraFunctions* gl = Gl();
    gl->glDeleteBuffers(1, &b.vbo);
    gl->glDeleteBuffers(1, &b.ibo);
    gl->glDeleteVertexArrays(1, &b.vao);
    b = MeshBuffers();
}

// Gives the entity's buffers, filling them first when they are new or out of date. That is judged
// by the owner's revision and the triangle count, not by the contents, so changed triangles must
// come with another revision. The pointer holds until the entry is erased at the end of Finish.
MeshBuffers* CGlRenderer::Impl::Mesh(const MeshDraw& d)
{
    MeshBuffers& b = cache[d.owner];
    b.used = true;
    const std::uint64_t revision = d.owner->Revision();
    // Capped so that three indices per triangle still fit GLsizei, in which the draw call counts;
    // triangles beyond that are left out.
    const auto n = static_cast<GLsizei>(std::min<std::size_t>(
        d.triangles.size(), static_cast<std::size_t>(std::numeric_limits<GLsizei>::max() / 3)));
    if (b.vao && b.revision == revision && b.full == 3 * n)
        return &b;
    QOpenGLExtraFunctions* gl = Gl();
    if (!b.vao) {
        gl->glGenVertexArrays(1, &b.vao);
        gl->glGenBuffers(1, &b.vbo);
        gl->glGenBuffers(1, &b.ibo);
    }
    gl->glBindVertexArray(b.vao);
    const std::span<const CTriChip> mesh = d.triangles.first(static_cast<std::size_t>(n));
    // Every corner of every triangle, then the coarse mesh's vertices for the frames with a
    // button held; the index list likewise: every triangle, then the coarse ones.
    std::vector<float> v(static_cast<std::size_t>(n) * 9);
    float* out = v.data();
    for (const CTriChip& t : mesh)
        for (const CPoint3D& p : t.m_v) {
            *out++ = static_cast<float>(p.x);
            *out++ = static_cast<float>(p.y);
            *out++ = static_cast<float>(p.z);
        }
    // The full mesh shares no vertices, so its list just counts 0, 1, 2 and on; with it both forms
    // are drawn the same way from one buffer.
    std::vector<GLuint> index(v.size() / 3);
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = static_cast<GLuint>(i);
    std::vector<float> coarseVertices;
    std::vector<std::uint32_t> coarse;
    // CoarseMesh runs only above the limit, so the else branch sees either its result or an empty
    // list.
    if (mesh.size() > MaxHeldTriangles && !CoarseMesh(mesh, MaxHeldTriangles, coarseVertices, coarse)) {
        // No grid fits (a cloud of slivers): every k-th triangle.
        const std::size_t stride = (mesh.size() + MaxHeldTriangles - 1) / MaxHeldTriangles;
        for (std::size_t t = 0; t < mesh.size(); t += stride)
            for (GLuint k = 0; k < 3; ++k)
                coarse.push_back(static_cast<GLuint>(3 * t + k));
    } else {
        // CoarseMesh numbers its vertices from 0, but they are appended after the full ones: with
        // 1000 triangles, coarse vertex 0 becomes 3000.
        for (std::uint32_t& i : coarse)
            i += static_cast<std::uint32_t>(index.size());
    }
    // A small mesh is not thinned; the equal lengths make Finish take the full list.
    if (mesh.size() <= MaxHeldTriangles)
        coarse = index;
    // Taken before the thinned list is appended, as it is both the length of the first list and
    // the start of the second.
    const std::size_t full = index.size();
    index.insert(index.end(), coarse.begin(), coarse.end());
    v.insert(v.end(), coarseVertices.begin(), coarseVertices.end());
    gl->glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STATIC_DRAW);
    // The index buffer's binding belongs to the vertex array's state, so it is made while the
    // array is bound; later draws need to bind only the array.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(GLuint)),
                     index.data(), GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl->glBindVertexArray(0);
    b.revision = revision;
    b.full = static_cast<GLsizei>(full);
    b.held = static_cast<GLsizei>(coarse.size());
    return &b;
}

// Sets up what Finish and DrawMeshBare share. On true the context is current with framebuffer and
// program bound, and the caller must release all three; on false there is nothing to release.
bool CGlRenderer::Impl::BeginGl()
{
    if (!MakeCurrent())
        return false;
    if (!fbo || fbo->size() != QSize(width, height)) {
        // The old framebuffer goes first, so that two never take up memory at once.
        fbo.reset();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setInternalTextureFormat(GL_RGBA8);
        fbo = std::make_unique<QOpenGLFramebufferObject>(QSize(width, height), format);
    }
    if (!fbo->isValid() || !fbo->bind()) {
        context.doneCurrent();
        return false;
    }
    QOpenGLExtraFunctions* gl = Gl();
    gl->glViewport(0, 0, width, height);
    const QColor bg = ToQColor(Background);
    gl->glClearColor(static_cast<float>(bg.redF()), static_cast<float>(bg.greenF()),
                     static_cast<float>(bg.blueF()), 1.0f);
    gl->glClearDepthf(1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    // At equal depth the later drawing wins.
    gl->glDepthFunc(GL_LEQUAL);
    program->bind();
    const std::array<float, 16> vp = ViewProjection();
    gl->glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, vp.data());
    // A head light from the upper left.
    const CPoint3D l = camera.forward() * -1.0 + camera.up() * 0.5 - camera.right() * 0.3;
    // The shader takes a plain dot product, so the direction must have length 1. With unit camera
    // axes at right angles the length here is the root of 1.34, about 1.16, and a surface facing
    // the viewer gets 0.3 + 0.7 * 0.86, about 0.90 of its colour.
    const double len = std::sqrt(Dot(l, l));
    program->setUniformValue(uLight, QVector3D(static_cast<float>(l.x / len), static_cast<float>(l.y / len),
                                               static_cast<float>(l.z / len)));
    return true;
}

void CGlRenderer::Impl::ReadBack()
{
    QOpenGLExtraFunctions* gl = Gl();
    if (image.size() != QSize(width, height))
        image = QImage(width, height, QImage::Format_RGB32);
    // Rows of 4-byte pixels are a multiple of 4 long anyway, so they follow each other just as in
    // the QImage.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes are QImage's 32-bit layout on a little-endian machine.
    gl->glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    // OpenGL delivers the bottom row first, QImage keeps the top row first.
    image.mirror();
}

void CGlRenderer::Finish()
{
    Impl& d = *m;
    // Cleared even when the frame then cannot be drawn, so a failing context does not keep asking
    // for frames.
    d.needRender = false;
    // Without a context the last picture stays as it was, labels and all.
    if (!d.BeginGl())
        return;
    QOpenGLExtraFunctions* gl = d.Gl();
    for (auto& [owner, b] : d.cache)
        b.used = false;
    d.Upload(d.triangles);
    d.Upload(d.lines);
    d.Upload(d.axes);
    // Surfaces sit a hair behind the lines drawn on them (rims, outlines).
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    // The first value grows with the surface's slope in depth, the second is constant; both are
    // positive, which moves surfaces away from the viewer.
    gl->glPolygonOffset(1.0f, 1.0f);
    d.Draw(d.triangles, GL_TRIANGLES, 0.0f);
    // Both lists are already in the buffers, so changing between full and thinned costs no upload.
    const bool thin = d.held != 0;
    d.lastFrameThinned = false;
    // Nine floats make one triangle.
    d.lastFrameTriangles = d.triangles.vertices.size() / 9;
    for (const MeshDraw& md : d.meshes) {
        MeshBuffers* b = d.Mesh(md);
        const QColor c = ToQColor(md.colour);
        d.program->setUniformValue(d.uColour, QVector3D(c.redF(), c.greenF(), c.blueF()));
        d.program->setUniformValue(d.uLit, md.lit ? 1 : 0);
        d.program->setUniformValue(d.uDepthBias, 0.0f);
        gl->glBindVertexArray(b->vao);
        if (thin && b->held < b->full) {
            d.lastFrameThinned = true;
            d.lastFrameTriangles += static_cast<std::size_t>(b->held / 3);
            // The last argument is a byte offset into the index buffer: with 300 full indices of 4
            // bytes the thinned list starts at 1200.
            gl->glDrawElements(
                GL_TRIANGLES, b->held, GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b->full) * sizeof(GLuint)));
        } else {
            gl->glDrawElements(GL_TRIANGLES, b->full, GL_UNSIGNED_INT, nullptr);
            d.lastFrameTriangles += static_cast<std::size_t>(b->full / 3);
        }
    }
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    // Lines are shifted by at most twice LineDepthBias and the axes, with their doubled bias, by
    // more than that, so an axis wins over a line at the same depth.
    d.Draw(d.lines, GL_LINES, LineDepthBias);
    // The axes above every line through the origin.
    d.Draw(d.axes, GL_LINES, 2 * LineDepthBias);
    gl->glBindVertexArray(0);
    d.ReadBack();
    d.program->release();
    d.fbo->release();
    // Meshes of surfaces no longer drawn give their memory back.
    for (auto it = d.cache.begin(); it != d.cache.end();) {
        if (it->second.used) {
            ++it;
        } else {
            d.FreeMesh(it->second);
            it = d.cache.erase(it);
        }
    }
    d.context.doneCurrent();
    // Labels are painted on the finished picture, after the context is released, so the model
    // never hides them.
    if (!d.labels.empty()) {
        QPainter painter(&d.image);
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        for (const Label& l : d.labels) {
            const CPoint3D s = d.camera.project(l.at);
            const int w = metrics.horizontalAdvance(l.text), h = metrics.height();
            QRect r;
            // For a text 20 wide at (100, 50), placement 0 starts at x = 90, y = 53, centred under
            // the point; placement 1 starts at x = 76 and ends short of it; placement 2 sits to
            // the right and above.
            if (l.placement == 0)
                r = QRect(static_cast<int>(std::lround(s.x)) - w / 2, static_cast<int>(std::lround(s.y)) + 3,
                          w, h);
            else if (l.placement == 1)
                r = QRect(static_cast<int>(std::lround(s.x)) - w - 4,
                          static_cast<int>(std::lround(s.y)) - h / 2, w, h);
            else
                r = QRect(static_cast<int>(std::lround(s.x)) + 3, static_cast<int>(std::lround(s.y)) - h, w,
                          h);
            // Text in the light grid colour would not read on the light ground: darker.
            const QColor c = ToQColor(l.colour);
            // darker(250) divides the brightness by 2.5: a grey of 200 becomes 80.
            painter.setPen(c.lightness() > 140 ? c.darker(250) : c);
            painter.drawText(r, Qt::AlignCenter, l.text);
        }
    }
}

// Redraws one mesh whole, in plain grey and without lines or labels, from the buffers an earlier
// Finish filled, and overwrites the frame's picture. It uses the current camera with the depth
// range gathered last. False when the entity has no buffers or OpenGL cannot start.
bool CGlRenderer::DrawMeshBare(const CEntity& owner)
{
    Impl& d = *m;
    auto it = d.cache.find(&owner);
    if (it == d.cache.end() || !d.BeginGl())
        return false;
    QOpenGLExtraFunctions* gl = d.Gl();
    d.program->setUniformValue(d.uColour, QVector3D(0.7f, 0.7f, 0.7f));
    d.program->setUniformValue(d.uLit, 1);
    d.program->setUniformValue(d.uDepthBias, 0.0f);
    gl->glBindVertexArray(it->second.vao);
    gl->glDrawElements(GL_TRIANGLES, it->second.full, GL_UNSIGNED_INT, nullptr);
    gl->glBindVertexArray(0);
    d.ReadBack();
    d.program->release();
    d.fbo->release();
    d.context.doneCurrent();
    return true;
}

std::size_t CGlRenderer::LastFrameTriangles() const
{
    return m->lastFrameTriangles;
}

const QImage& CGlRenderer::FrameImage() const
{
    // A reference to the one image that later frames overwrite; a caller that wants to keep a
    // picture takes a copy.
    return m->image;
}

void CGlRenderer::GLResize(int width, int height)
{
    // Bounded by what a framebuffer can hold on any driver.
    m->width = std::clamp(width, 1, 8192);
    m->height = std::clamp(height, 1, 8192);
    // The camera gets the bounded size, so that projection and picture agree. The framebuffer and
    // the image follow at the next frame.
    m->camera.set_screen(m->width, m->height);
}

// The button pressed last takes over the drag, while earlier ones stay in `held`. The press point
// is kept apart from the last point because zooming stays centred on it.
void CGlRenderer::Impl::Press(Drag mode, unsigned bit, int x, int y)
{
    held |= bit;
    drag = mode;
    lastX = pressX = x;
    lastY = pressY = y;
}

void CGlRenderer::Impl::Release(unsigned bit)
{
    held &= ~bit;
    // Only the button behind the current drag ends it: with left and then middle pressed, letting
    // go of left leaves the pan running.
    const unsigned active = drag == Drag::Orbit ? MK_LBUTTON : drag == Drag::Pan ? MK_MBUTTON : MK_RBUTTON;
    if (drag != Drag::None && bit == active)
        drag = Drag::None;
    // The model comes back whole once no button is held.
    if (held == 0 && lastFrameThinned)
        needRender = true;
}

void CGlRenderer::OnLButtonDown(unsigned, int x, int y)
{
    m->Press(Impl::Drag::Orbit, MK_LBUTTON, x, y);
}
void CGlRenderer::OnLButtonUp(unsigned, int, int)
{
    m->Release(MK_LBUTTON);
}
void CGlRenderer::OnLButtonDblClk(unsigned, int, int) {}
void CGlRenderer::OnRButtonDown(unsigned, int x, int y)
{
    m->Press(Impl::Drag::Zoom, MK_RBUTTON, x, y);
}
void CGlRenderer::OnRButtonUp(unsigned, int, int)
{
    m->Release(MK_RBUTTON);
}
void CGlRenderer::OnRButtonDblClk(unsigned, int, int) {}
void CGlRenderer::OnMButtonDown(unsigned, int x, int y)
{
    m->Press(Impl::Drag::Pan, MK_MBUTTON, x, y);
}
void CGlRenderer::OnMButtonUp(unsigned, int, int)
{
    m->Release(MK_MBUTTON);
}
void CGlRenderer::OnMButtonDblClk(unsigned, int, int) {}

void CGlRenderer::OnMouseMove(unsigned, int x, int y)
{
    Impl& d = *m;
    const int dx = x - d.lastX, dy = y - d.lastY;
    d.lastX = x;
    d.lastY = y;
    if (dx == 0 && dy == 0)
        return;
    switch (d.drag) {
    case Impl::Drag::Orbit:
        d.camera.orbit(dx, dy);
        break;
    case Impl::Drag::Pan:
        d.camera.pan(dx, dy);
        break;
    // The factors of successive steps multiply, so only the whole distance counts: 100 pixels up
    // give e, about 2.72, in one step or in ten.
    case Impl::Drag::Zoom:
        // Up enlarges, about where the drag began.
        d.camera.zoom(std::exp(-dy / ZoomDragPixels), d.pressX + 0.5, d.pressY + 0.5);
        break;
    case Impl::Drag::None:
        return;
    }
    d.needRender = true;
}

void CGlRenderer::OnMouseWheel(unsigned, int delta, int x, int y)
{
    if (delta == 0)
        return;
    // A delta of 120 zooms by 1.2 and -120 by 1 / 1.2, so a step each way cancels out; 60 gives
    // about 1.1. The halves aim at the pixel's centre.
    m->camera.zoom(std::pow(1.2, delta / 120.0), x + 0.5, y + 0.5);
    m->needRender = true;
}

bool CGlRenderer::NeedRender() const
{
    // Stays true until the next Finish; asking does not clear it.
    return m->needRender;
}

bool CGlRenderer::ScreenToPoint(int x, int y, CPoint3D& p)
{
    const CPoint3D q = m->camera.screen_to_ground(x + 0.5, y + 0.5);
    // Without a finite point on the ground, p keeps its value.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return false;
    p = q;
    return true;
}

// From here to EndSelection the scene calls add nothing to the frame's lists, so a frame already
// gathered survives a pick. The picker copies the view now; moving the camera during the pick does
// not affect it.
void CGlRenderer::BeginSelection(int x, int y)
{
    m->selecting = true;
    m->picker.Begin(m->camera, x, y);
}

int CGlRenderer::EndSelection(std::span<std::uint32_t, MaxHits> hits)
{
    // With no pick open, as after Ready has closed one, `hits` is left untouched.
    if (!m->selecting)
        return 0;
    m->selecting = false;
    return m->picker.End(hits);
}

// Changes made through this reference do not set needRender, so the caller has to see to the new
// frame.
GCamera& CGlRenderer::Camera()
{
    return m->camera;
}
