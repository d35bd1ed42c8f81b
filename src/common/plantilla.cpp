/*
 * Turns report template text into a Plantilla. The file is decoded as strict UTF-8 and split into
 * logical lines: blank and '#' lines are skipped and lines ending in a backslash are joined. Each
 * logical line is split into a lowercase keyword and key or key=value attributes, and the keyword
 * picks a reader that fills page settings, formulas, named styles, bands and band elements. The
 * Interprete keeps the line being read in actual_, so the attribute helpers mark what they consume
 * and verificarUsados can reject leftovers. Every failure throws ErrorPlantilla with the file name
 * and the line number. Order matters: "informe" comes first and only once, formulas and styles
 * come before the first band, elements follow their band, and a style or formula must be declared
 * before it is used.
 */
#include "common/plantilla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>

namespace rvx {

// Returns a pointer to the first band of that type, or nullptr if there is none; the pointer
// points into the bandas list, so it is only good until that list is changed.
const Banda* Plantilla::banda(TipoBanda t) const {
    for (const Banda& b : bandas)
        if (b.tipo == t) return &b;
    return nullptr;
}

// The name comparison ignores case, so the same index serves both to reject duplicate formula
// names and to resolve references; -1 means not found.
int Plantilla::indiceFormula(const QString& nombre) const {
    for (int i = 0; i < formulas.size(); ++i)
        if (formulas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The paper size in millimetres, with width and height swapped for landscape, e.g. A4 210x297
// becomes 297x210.
QSizeF Plantilla::tamanoPagina() const {
    const QSizeF s = papel.size(QPageSize::Millimeter);
    return orientacion == QPageLayout::Landscape ? s.transposed() : s;
}

// The page size minus the four margins, e.g. A4 portrait with 10 mm margins gives 190x277; it can
// come out negative, so leerInforme rejects any result under 10 mm.
QSizeF Plantilla::areaUtil() const {
    const QSizeF s = tamanoPagina();
    return {s.width() - margenIzq - margenDer, s.height() - margenArr - margenAba};
}

// The layout carries zero margins; the template's own margins stay in the margen fields and are
// not part of this layout.
QPageLayout Plantilla::diseno() const {
    return QPageLayout(papel, orientacion, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Gives the word written after "banda" in a template; leerBanda matches against these names and
// error messages reuse them. An out-of-range value yields an empty string.
QString nombreBanda(TipoBanda t) {
    switch (t) {
    case TipoBanda::EncabezadoInforme: return QStringLiteral("encabezado-informe");
    case TipoBanda::EncabezadoPagina: return QStringLiteral("encabezado-pagina");
    case TipoBanda::Detalle: return QStringLiteral("detalle");
    case TipoBanda::PiePagina: return QStringLiteral("pie-pagina");
    case TipoBanda::PieInforme: return QStringLiteral("pie-informe");
    }
    return {};
}

namespace {

// Slack in millimetres so that rounding in coordinates that add up exactly to the page width or
// band height is not reported as overflow.
constexpr double kTolerancia = 0.01;  // mm

// One attribute of a logical line; conValor separates a bare word such as "negrita" from
// "negrita=no".
struct Atributo {
    QString clave;
    QString valor;
    bool conValor = false;
    // Set by buscar whenever the attribute is looked up, including mere presence checks;
    // verificarUsados treats any attribute still false as not allowed on that keyword.
    bool usado = false;
};

// Una línea lógica de la plantilla: palabra clave y atributos, con su número de línea.
struct Renglon {
    // 1-based physical line where the logical line starts, used in every error message.
    int numero = 0;
    QString palabra;
    QList<Atributo> atributos;
};

// Parser for a single text: p_, estilos_, base_ and vioInforme_ build up while leer runs, so each
// instance reads one template.
class Interprete {
public:
    Interprete(const QString& texto, const QString& archivo) : archivo_(archivo), texto_(texto) {}
    Plantilla leer();

private:
    // Never returns, so callers can use it as the last statement of a branch; only the file name,
    // not its directory, goes into the message.
    [[noreturn]] void error(int linea, const QString& mensaje) const {
        throw ErrorPlantilla(errinf::PlantillaInvalida,
                             QStringLiteral("Error en la plantilla «%1», línea %2: %3")
                                 .arg(QFileInfo(archivo_).fileName())
                                 .arg(linea)
                                 .arg(mensaje));
    }
    QList<Renglon> renglones() const;
    Renglon partir(const QString& linea, int numero) const;

    // Lectura de atributos del renglón actual.
    Atributo* buscar(const QString& clave);
    // Goes through buscar, so checking that an attribute exists also marks it as used.
    bool tiene(const QString& clave) { return buscar(clave) != nullptr; }
    QString texto(const QString& clave, const QString& defecto = QString());
    QString textoObligatorio(const QString& clave);
    double numero(const QString& clave, double defecto, double minimo, double maximo);
    double numeroObligatorio(const QString& clave, double minimo, double maximo);
    bool bandera(const QString& clave, bool defecto);
    QColor color(const QString& clave, const QColor& defecto);
    void verificarUsados();

    void leerInforme();
    void leerFormula();
    void leerEstilo();
    void leerBanda();
    void leerElemento(TipoElemento tipo);
    void leerEstiloTexto(EstiloTexto& e);
    void leerOrigen(Elemento& e, bool obligatorio);
    void leerFormato(Elemento& e);
    void verificarLugar(const Elemento& e, const Banda& b) const;

    QString archivo_;
    QString texto_;
    // Points into the list of lines that leer walks; it is null outside leer, and every attribute
    // helper dereferences it.
    Renglon* actual_ = nullptr;
    Plantilla p_;
    // Text style taken from the "informe" line; it is the starting point for each named style and
    // for each element's style.
    EstiloTexto base_;
    // Named styles, keyed by lowercase name; leerEstiloTexto copies from here when it sees
    // estilo=.
    QHash<QString, EstiloTexto> estilos_;
    bool vioInforme_ = false;
};

// Builds logical lines. For example "texto x=1 \" followed by "  y=2" becomes "texto x=1  y=2",
// numbered with the first line. Skipping of blanks and '#' lines only happens at the start of a
// logical line: inside a continuation a blank line ends it, and a '#' line is taken as text.
QList<Renglon> Interprete::renglones() const {
    QList<Renglon> r;
    const QStringList lineas = texto_.split(QLatin1Char('\n'));
    QString acumulada;
    int inicio = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        QString l = lineas[i];
        // Drops the carriage return of CRLF files so it is not left on values.
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        const QString recortada = l.trimmed();
        if (acumulada.isEmpty() && (recortada.isEmpty() || recortada.startsWith(QLatin1Char('#')))) continue;
        // Lines are counted from 1, while i counts from 0.
        if (acumulada.isEmpty()) inicio = i + 1;
        if (recortada.endsWith(QLatin1Char('\\'))) {  // sigue en la línea siguiente
            // The backslash is replaced by a space so that the last word of this line and the
            // first word of the next, which lost its leading blanks to trimmed(), stay apart.
            acumulada += recortada.chopped(1) + QLatin1Char(' ');
            continue;
        }
        acumulada += recortada;
        r << partir(acumulada, inicio);
        acumulada.clear();
    }
    // A backslash on the last logical line leaves text that was never split, and this is reported
    // at the line where it began.
    if (!acumulada.isEmpty()) error(inicio, QStringLiteral("la última línea termina en «\\» y no hay otra que la continúe"));
    return r;
}

// Tokenizer: the keyword and attribute keys are lowercased, while values keep their case. A word
// stops at whitespace, '=' or '"', so "a=b" splits into key and value with no spaces needed.
Renglon Interprete::partir(const QString& linea, int numero) const {
    Renglon r;
    r.numero = numero;
    int i = 0;
    const int n = int(linea.size());
    auto saltarBlancos = [&] {
        while (i < n && linea[i].isSpace()) ++i;
    };
    auto palabra = [&] {
        const int desde = i;
        while (i < n && !linea[i].isSpace() && linea[i] != QLatin1Char('=') && linea[i] != QLatin1Char('"')) ++i;
        return linea.mid(desde, i - desde);
    };
    saltarBlancos();
    r.palabra = palabra().toLower();
    // Reached when the line begins with '=' or '"'.
    if (r.palabra.isEmpty()) error(numero, QStringLiteral("se esperaba una palabra clave al comienzo de la línea"));
    while (true) {
        saltarBlancos();
        if (i >= n) break;
        Atributo a;
        a.clave = palabra().toLower();
        // i is 0-based, so one is added to give a column a person would count.
        if (a.clave.isEmpty()) error(numero, QStringLiteral("se esperaba el nombre de un atributo en la columna %1").arg(i + 1));
        saltarBlancos();
        // Without '=' the attribute is a bare word; blanks are allowed on both sides of '='.
        if (i < n && linea[i] == QLatin1Char('=')) {
            ++i;
            saltarBlancos();
            a.conValor = true;
            // Quoted value: a doubled quote stands for one quote, e.g. valor="dice ""hola"""
            // gives: dice "hola". Quotes make room for spaces inside a value.
            if (i < n && linea[i] == QLatin1Char('"')) {
                ++i;
                bool cerrado = false;
                while (i < n) {
                    if (linea[i] == QLatin1Char('"')) {
                        if (i + 1 < n && linea[i + 1] == QLatin1Char('"')) {
                            a.valor += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        cerrado = true;
                        break;
                    }
                    a.valor += linea[i++];
                }
                if (!cerrado) error(numero, QStringLiteral("falta la comilla que cierra el valor de «%1»").arg(a.clave));
                // After the closing quote the line must end or go on with whitespace, so text
                // stuck to the quote is rejected.
                if (i < n && !linea[i].isSpace())
                    error(numero, QStringLiteral("falta un espacio después del valor de «%1»").arg(a.clave));
            } else {
                // An unquoted value runs up to the next blank and may itself hold '=' characters.
                const int desde = i;
                while (i < n && !linea[i].isSpace()) ++i;
                a.valor = linea.mid(desde, i - desde);
                if (a.valor.isEmpty()) error(numero, QStringLiteral("falta el valor de «%1»").arg(a.clave));
                if (a.valor.contains(QLatin1Char('"')))
                    error(numero, QStringLiteral("el valor de «%1» tiene una comilla suelta").arg(a.clave));
            }
        }
        // Keys were already lowercased, so "Tam" and "tam" on the same line count as a repeat.
        for (const Atributo& otro : r.atributos)
            if (otro.clave == a.clave && !a.clave.isEmpty())
                error(numero, QStringLiteral("el atributo «%1» está repetido").arg(a.clave));
        r.atributos << a;
    }
    return r;
}

// Marks the match as used before returning it; a missing key returns nullptr and marks nothing.
Atributo* Interprete::buscar(const QString& clave) {
    for (Atributo& a : actual_->atributos)
        if (a.clave == clave) {
            a.usado = true;
            return &a;
        }
    return nullptr;
}

// An absent key gives the default, but a bare word where a value is needed (e.g. "titulo" alone)
// is an error.
QString Interprete::texto(const QString& clave, const QString& defecto) {
    Atributo* a = buscar(clave);
    if (!a) return defecto;
    if (!a->conValor) error(actual_->numero, QStringLiteral("«%1» necesita un valor (%1=...)").arg(clave));
    return a->valor;
}

QString Interprete::textoObligatorio(const QString& clave) {
    if (!tiene(clave)) error(actual_->numero, QStringLiteral("falta el atributo «%1» en «%2»").arg(clave, actual_->palabra));
    return texto(clave);
}

// When the key is absent the default is returned without being checked against the limits. Values
// use a dot as the decimal separator, so "tam=2,5" gets the message about decimal points instead
// of the generic one.
double Interprete::numero(const QString& clave, double defecto, double minimo, double maximo) {
    if (!tiene(clave)) return defecto;
    const QString v = texto(clave);
    bool ok = false;
    const double d = v.toDouble(&ok);
    // "nan" se lee como número y pasaría cualquier comparación con los límites.
    if (!ok || !std::isfinite(d)) {
        if (v.contains(QLatin1Char(',')))
            error(actual_->numero, QStringLiteral("«%1=%2»: los números se escriben con punto decimal").arg(clave, v));
        error(actual_->numero, QStringLiteral("«%1=%2» no es un número").arg(clave, v));
    }
    // A margin of 1e-9 keeps values that equal a limit from being rejected because of binary
    // rounding.
    if (d < minimo - 1e-9 || d > maximo + 1e-9)
        error(actual_->numero,
              QStringLiteral("«%1=%2» fuera de lo admitido (de %3 a %4)").arg(clave, v).arg(minimo).arg(maximo));
    return d;
}

double Interprete::numeroObligatorio(const QString& clave, double minimo, double maximo) {
    if (!tiene(clave)) error(actual_->numero, QStringLiteral("falta el atributo «%1» en «%2»").arg(clave, actual_->palabra));
    // The 0 default is never used because presence was just checked.
    return numero(clave, 0, minimo, maximo);
}

// A bare word means yes; otherwise "si", "sí" or "no" are accepted in any case, and anything else
// is an error.
bool Interprete::bandera(const QString& clave, bool defecto) {
    Atributo* a = buscar(clave);
    if (!a) return defecto;
    if (!a->conValor) return true;
    const QString v = a->valor.toLower();
    if (v == QLatin1String("si") || v == QLatin1String("sí")) return true;
    if (v == QLatin1String("no")) return false;
    error(actual_->numero, QStringLiteral("«%1» admite «si» o «no», no «%2»").arg(clave, a->valor));
}

QColor Interprete::color(const QString& clave, const QColor& defecto) {
    if (!tiene(clave)) return defecto;
    const QString v = texto(clave).toLower();
    static const QHash<QString, QString> nombres = {
        {QStringLiteral("negro"), QStringLiteral("#000000")},      {QStringLiteral("blanco"), QStringLiteral("#ffffff")},
        {QStringLiteral("gris"), QStringLiteral("#808080")},       {QStringLiteral("gris-claro"), QStringLiteral("#e6e6e6")},
        {QStringLiteral("gris-oscuro"), QStringLiteral("#404040")}, {QStringLiteral("rojo"), QStringLiteral("#c00000")},
        {QStringLiteral("azul"), QStringLiteral("#1f3a93")}};
    // A known name is replaced by its hex code, and any other text is handed to QColor unchanged.
    const QColor c(nombres.value(v, v));
    // Text must be one of the listed names or start with '#'; after that, any '#' form that QColor
    // parses is accepted, not only #RRGGBB.
    if (!v.startsWith(QLatin1Char('#')) && !nombres.contains(v))
        error(actual_->numero, QStringLiteral("color «%1» desconocido: use #RRGGBB o negro, blanco, gris, gris-claro, "
                                              "gris-oscuro, rojo, azul").arg(v));
    if (!c.isValid()) error(actual_->numero, QStringLiteral("color «%1» mal escrito: use #RRGGBB").arg(v));
    return c;
}

// Must run after every attribute of the line has been read, or a valid attribute that was read
// later would be reported as not allowed.
void Interprete::verificarUsados() {
    for (const Atributo& a : actual_->atributos)
        if (!a.usado)
            error(actual_->numero, a.conValor ? QStringLiteral("«%1» no admite el atributo «%2»").arg(actual_->palabra, a.clave)
                                              : QStringLiteral("«%1» no admite la palabra «%2»").arg(actual_->palabra, a.clave));
}

// The title defaults to the file name without its extension. Paper names are matched ignoring
// case, and a custom size is written as "ANCHOxALTO" in millimetres, each side 50 to 1000, e.g.
// "100x150"; the "x" may be upper case because the text is lowercased before matching.
void Interprete::leerInforme() {
    if (vioInforme_) error(actual_->numero, QStringLiteral("la línea «informe» está repetida"));
    vioInforme_ = true;
    p_.titulo = texto(QStringLiteral("titulo"), QFileInfo(archivo_).completeBaseName());
    p_.consulta = texto(QStringLiteral("consulta"));
    const QString papel = texto(QStringLiteral("papel"), QStringLiteral("A4"));
    static const QHash<QString, QPageSize::PageSizeId> papeles = {
        {QStringLiteral("a3"), QPageSize::A3},     {QStringLiteral("a4"), QPageSize::A4},
        {QStringLiteral("a5"), QPageSize::A5},     {QStringLiteral("carta"), QPageSize::Letter},
        {QStringLiteral("legal"), QPageSize::Legal}};
    static const QRegularExpression medida(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
    if (papeles.contains(papel.toLower())) {
        p_.papel = QPageSize(papeles.value(papel.toLower()));
    } else if (const auto m = medida.match(papel.toLower()); m.hasMatch()) {
        const double an = m.captured(1).toDouble(), al = m.captured(2).toDouble();
        if (an < 50 || al < 50 || an > 1000 || al > 1000)
            error(actual_->numero, QStringLiteral("papel «%1»: cada medida va de 50 a 1000 mm").arg(papel));
        p_.papel = QPageSize(QSizeF(an, al), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else {
        error(actual_->numero, QStringLiteral("papel «%1» desconocido: A3, A4, A5, Carta, Legal o «ANCHOxALTO» en mm").arg(papel));
    }
    const QString orientacion = texto(QStringLiteral("orientacion"), QStringLiteral("vertical")).toLower();
    if (orientacion == QLatin1String("vertical"))
        p_.orientacion = QPageLayout::Portrait;
    else if (orientacion == QLatin1String("horizontal"))
        p_.orientacion = QPageLayout::Landscape;
    else
        error(actual_->numero, QStringLiteral("orientación «%1»: use vertical u horizontal").arg(orientacion));
    // One value sets all four margins, e.g. margenes=10. Four values go in the order left, top,
    // right, bottom and need quotes because they are separated by spaces. Each value is
    // range-checked before the count, so "10 20" only fails at the count check.
    if (tiene(QStringLiteral("margenes"))) {
        const QStringList partes = texto(QStringLiteral("margenes")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<double> m;
        for (const QString& s : partes) {
            bool ok = false;
            m << s.toDouble(&ok);
            if (!ok || !std::isfinite(m.last()) || m.last() < 0 || m.last() > 100)
                error(actual_->numero, QStringLiteral("margen «%1»: se esperaba un número de 0 a 100 (mm, con punto)").arg(s));
        }
        if (m.size() == 1) m = {m[0], m[0], m[0], m[0]};
        if (m.size() != 4)
            error(actual_->numero, QStringLiteral("«margenes» lleva un valor o cuatro (izquierdo arriba derecho abajo)"));
        p_.margenIzq = m[0];
        p_.margenArr = m[1];
        p_.margenDer = m[2];
        p_.margenAba = m[3];
    }
    // Checked after paper, orientation and margins are known; e.g. A5 (148 mm wide) with 70 mm
    // side margins leaves 8 mm and is rejected.
    const QSizeF util = p_.areaUtil();
    if (util.width() < 10 || util.height() < 10)
        error(actual_->numero, QStringLiteral("los márgenes no dejan lugar para imprimir"));
    p_.locale = texto(QStringLiteral("locale"), QStringLiteral("usuario"));
    // QLocale falls back to the C locale for names it does not know, so any name other than
    // "usuario" or "C" itself that ends up as "C" is treated as unknown.
    if (p_.locale != QLatin1String("usuario") && QLocale(p_.locale).name() == QLatin1String("C") && p_.locale != QLatin1String("C"))
        error(actual_->numero, QStringLiteral("locale «%1» desconocido (por ejemplo es_AR, en_US, C o usuario)").arg(p_.locale));
    // The "informe" line also takes the text-style attributes, which become base_; this has to
    // happen before verificarUsados or they would be flagged.
    leerEstiloTexto(base_);
    verificarUsados();
}

void Interprete::leerFormula() {
    Formula f;
    f.nombre = textoObligatorio(QStringLiteral("nombre"));
    // Formula names must be identifiers, so a name such as "1total" or "neto-iva" is rejected.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nombre.match(f.nombre).hasMatch())
        error(actual_->numero, QStringLiteral("nombre de fórmula «%1» inválido: letras, dígitos y «_»").arg(f.nombre));
    if (p_.indiceFormula(f.nombre) >= 0) error(actual_->numero, QStringLiteral("la fórmula «%1» está repetida").arg(f.nombre));
    // valor is optional; when it is absent the formula keeps an empty value.
    f.valor = texto(QStringLiteral("valor"));
    verificarUsados();
    p_.formulas << f;
}

void Interprete::leerEstilo() {
    // Style names are lowercased, so estilo=Titulo and estilo=titulo refer to the same style.
    const QString nombre = textoObligatorio(QStringLiteral("nombre")).toLower();
    if (estilos_.contains(nombre)) error(actual_->numero, QStringLiteral("el estilo «%1» está repetido").arg(nombre));
    // A style starts from the base style of "informe", and estilo= on this same line can replace
    // that with an earlier style.
    EstiloTexto e = base_;
    leerEstiloTexto(e);
    verificarUsados();
    estilos_.insert(nombre, e);
}

// estilo= replaces the whole style first, and the individual attributes then override it. Limits:
// tam 4–72, minimo 3–72, borde 0–5, margen 0–20, lineas 1–50.
void Interprete::leerEstiloTexto(EstiloTexto& e) {
    if (tiene(QStringLiteral("estilo"))) {
        const QString nombre = texto(QStringLiteral("estilo")).toLower();
        if (!estilos_.contains(nombre)) error(actual_->numero, QStringLiteral("no hay un estilo «%1» definido antes").arg(nombre));
        e = estilos_.value(nombre);
    }
    e.fuente = texto(QStringLiteral("fuente"), e.fuente);
    e.tam = numero(QStringLiteral("tam"), e.tam, 4, 72);
    // minimo is only set when it is written; otherwise the value inherited from the base or the
    // style stays.
    if (tiene(QStringLiteral("minimo"))) e.minimo = numero(QStringLiteral("minimo"), 0, 3, 72);
    e.negrita = bandera(QStringLiteral("negrita"), e.negrita);
    e.cursiva = bandera(QStringLiteral("cursiva"), e.cursiva);
    e.subrayado = bandera(QStringLiteral("subrayado"), e.subrayado);
    if (tiene(QStringLiteral("alinear"))) {
        const QString a = texto(QStringLiteral("alinear")).toLower();
        if (a == QLatin1String("izquierda")) e.horizontal = Qt::AlignLeft;
        else if (a == QLatin1String("centro")) e.horizontal = Qt::AlignHCenter;
        else if (a == QLatin1String("derecha")) e.horizontal = Qt::AlignRight;
        else error(actual_->numero, QStringLiteral("alinear=«%1»: use izquierda, centro o derecha").arg(a));
    }
    if (tiene(QStringLiteral("valinear"))) {
        const QString a = texto(QStringLiteral("valinear")).toLower();
        if (a == QLatin1String("arriba")) e.vertical = Qt::AlignTop;
        else if (a == QLatin1String("medio")) e.vertical = Qt::AlignVCenter;
        else if (a == QLatin1String("abajo")) e.vertical = Qt::AlignBottom;
        else error(actual_->numero, QStringLiteral("valinear=«%1»: use arriba, medio o abajo").arg(a));
    }
    e.color = color(QStringLiteral("color"), e.color);
    e.borde = numero(QStringLiteral("borde"), e.borde, 0, 5);
    e.relleno = color(QStringLiteral("relleno"), e.relleno);
    e.margen = numero(QStringLiteral("margen"), e.margen, 0, 20);
    // The value is truncated to an integer, so lineas=2.7 gives 2.
    e.lineas = int(numero(QStringLiteral("lineas"), e.lineas, 1, 50));
    // Checked after both values are final, so a minimo inherited from a style is compared with a
    // new tam; e.g. a style with minimo=8 used with tam=6 fails.
    if (e.minimo && *e.minimo > e.tam)
        error(actual_->numero, QStringLiteral("«minimo» (%1) no puede ser mayor que «tam» (%2)").arg(*e.minimo).arg(e.tam));
}

void Interprete::leerBanda() {
    if (!vioInforme_) error(actual_->numero, QStringLiteral("la plantilla debe empezar con la línea «informe»"));
    Banda b;
    b.linea = actual_->numero;
    QString tipo;
    // The band type is the first bare word, as in "banda detalle alto=8". Further bare words are
    // left unused and verificarUsados rejects them; with no bare word the type stays empty and
    // fails as unknown.
    for (Atributo& a : actual_->atributos)
        if (!a.conValor && tipo.isEmpty()) {
            tipo = a.clave;
            a.usado = true;
        }
    static const QList<TipoBanda> tipos = {TipoBanda::EncabezadoInforme, TipoBanda::EncabezadoPagina, TipoBanda::Detalle,
                                           TipoBanda::PiePagina, TipoBanda::PieInforme};
    bool encontrado = false;
    for (const TipoBanda t : tipos)
        if (nombreBanda(t) == tipo) {
            b.tipo = t;
            encontrado = true;
        }
    if (!encontrado)
        error(actual_->numero, QStringLiteral("banda «%1» desconocida: encabezado-informe, encabezado-pagina, detalle, "
                                              "pie-pagina o pie-informe").arg(tipo));
    if (p_.banda(b.tipo)) error(actual_->numero, QStringLiteral("la banda «%1» está repetida").arg(tipo));
    // The height must fit within the usable page height, from 0.5 mm up.
    b.alto = numeroObligatorio(QStringLiteral("alto"), 0.5, p_.areaUtil().height());
    b.juntos = bandera(QStringLiteral("juntos"), true);
    verificarUsados();
    // Elements are attached to the last band appended here, which is why they must come after
    // their band line.
    p_.bandas << b;
}

// Exactly one of columna and formula may be given. A formula must already be declared, and since
// formulas precede bands any formula used here comes from an earlier line. If neither is given and
// obligatorio is false, origen is left as it was.
void Interprete::leerOrigen(Elemento& e, bool obligatorio) {
    const bool columna = tiene(QStringLiteral("columna")), formula = tiene(QStringLiteral("formula"));
    if (columna && formula) error(actual_->numero, QStringLiteral("un elemento toma «columna» o «formula», no las dos"));
    if (columna) {
        e.origen = Origen::Columna;
        e.nombre = texto(QStringLiteral("columna"));
    } else if (formula) {
        e.origen = Origen::Formula;
        e.nombre = texto(QStringLiteral("formula"));
        if (p_.indiceFormula(e.nombre) < 0)
            error(actual_->numero, QStringLiteral("la fórmula «%1» no está declarada (línea «formula nombre=%1»)").arg(e.nombre));
    } else if (obligatorio) {
        error(actual_->numero, QStringLiteral("«%1» necesita «columna=...» o «formula=...»").arg(actual_->palabra));
    }
}

void Interprete::leerFormato(Elemento& e) {
    // At most one of these four format keys may appear; with none, the element's format fields are
    // left as they were.
    const QStringList claves = {QStringLiteral("numero"), QStringLiteral("fecha"), QStringLiteral("mascara"), QStringLiteral("valores")};
    int cuantos = 0;
    for (const QString& c : claves) cuantos += tiene(c) ? 1 : 0;
    if (cuantos > 1)
        error(actual_->numero, QStringLiteral("un campo lleva un solo formato: «numero», «fecha», «mascara» o «valores»"));
    if (tiene(QStringLiteral("numero"))) {
        e.formato = TipoFormato::Numero;
        e.patron = texto(QStringLiteral("numero"));
        // Digits and grouping commas, ending in '#' or '0', with an optional decimal part of zeros
        // then hashes: "#,##0.00" and "00000000" pass, "0.#0" and "0." do not.
        static const QRegularExpression patron(QStringLiteral("^[#0,]*[#0](\\.0*#*)?$"));
        if (!patron.match(e.patron).hasMatch() || e.patron.endsWith(QLatin1Char('.')))
            error(actual_->numero, QStringLiteral("formato de número «%1» inválido (por ejemplo #,##0.00 o 00000000)").arg(e.patron));
    } else if (tiene(QStringLiteral("fecha"))) {
        e.formato = TipoFormato::Fecha;
        e.patron = texto(QStringLiteral("fecha"));
        // Only requires at least one day, month or year letter somewhere in the pattern.
        static const QRegularExpression patron(QStringLiteral("[dMy]"));
        if (!patron.match(e.patron).hasMatch())
            error(actual_->numero, QStringLiteral("formato de fecha «%1» inválido (por ejemplo dd/MM/yyyy)").arg(e.patron));
    } else if (tiene(QStringLiteral("mascara"))) {
        e.formato = TipoFormato::Mascara;
        e.patron = texto(QStringLiteral("mascara"));
        if (!e.patron.contains(QLatin1Char('#')))
            error(actual_->numero, QStringLiteral("la máscara «%1» no tiene ningún «#» para los dígitos").arg(e.patron));
    } else if (tiene(QStringLiteral("valores"))) {
        e.formato = TipoFormato::Valores;
        e.patron = texto(QStringLiteral("valores"));
        // Pairs such as "1=Sí;0=No"; a trailing ';' yields an empty piece, which has no '=' and
        // fails.
        for (const QString& par : e.patron.split(QLatin1Char(';')))
            if (!par.contains(QLatin1Char('=')))
                error(actual_->numero, QStringLiteral("«valores» lleva pares valor=texto separados por «;», no «%1»").arg(par));
    }
    // An empty locale is allowed; any other name goes through the same unknown-locale check as the
    // "informe" line.
    e.locale = texto(QStringLiteral("locale"));
    if (!e.locale.isEmpty() && e.locale != QLatin1String("usuario") && e.locale != QLatin1String("C") &&
        QLocale(e.locale).name() == QLatin1String("C"))
        error(actual_->numero, QStringLiteral("locale «%1» desconocido (por ejemplo es_AR, en_US, C o usuario)").arg(e.locale));
    e.antes = texto(QStringLiteral("antes"));
    e.despues = texto(QStringLiteral("despues"));
}

// x must lie within the usable width and y within the current band's height. Width and height
// range from 0.1 to 2000, and whether the element's far edge fits is left to verificarLugar.
void Interprete::leerElemento(TipoElemento tipo) {
    if (p_.bandas.isEmpty())
        error(actual_->numero, QStringLiteral("«%1» debe ir dentro de una banda (una línea «banda ...» antes)").arg(actual_->palabra));
    Banda& b = p_.bandas.last();
    Elemento e;
    e.tipo = tipo;
    e.linea = actual_->numero;
    const double maxAncho = p_.areaUtil().width(), maxAlto = b.alto;
    // With anchoAltoObligatorios false a missing size is 0 and tieneAncho/tieneAlto stay false, so
    // verificarLugar skips that side.
    auto leerCaja = [&](bool anchoAltoObligatorios) {
        const double x = numeroObligatorio(QStringLiteral("x"), 0, maxAncho);
        const double y = numeroObligatorio(QStringLiteral("y"), 0, maxAlto);
        e.tieneAncho = tiene(QStringLiteral("ancho"));
        e.tieneAlto = tiene(QStringLiteral("alto"));
        const double an = anchoAltoObligatorios ? numeroObligatorio(QStringLiteral("ancho"), 0.1, 2000)
                                                : numero(QStringLiteral("ancho"), 0, 0.1, 2000);
        const double al = anchoAltoObligatorios ? numeroObligatorio(QStringLiteral("alto"), 0.1, 2000)
                                                : numero(QStringLiteral("alto"), 0, 0.1, 2000);
        e.caja = QRectF(x, y, an, al);
    };
    switch (tipo) {
    case TipoElemento::Texto:
    case TipoElemento::Campo:
    case TipoElemento::Pagina:
        leerCaja(true);
        // Each element's style starts from the base style, then its own attributes or estilo=
        // adjust it.
        e.estilo = base_;
        leerEstiloTexto(e.estilo);
        if (tipo == TipoElemento::Texto) {
            e.valor = textoObligatorio(QStringLiteral("valor"));
        } else if (tipo == TipoElemento::Pagina) {
            // Default text for page numbering, with {pagina} and {paginas} placeholders.
            e.valor = texto(QStringLiteral("valor"), QStringLiteral("Página {pagina} de {paginas}"));
        } else {
            leerOrigen(e, true);
            leerFormato(e);
        }
        break;
    // A line stores its endpoints, and caja is their bounding box: (50,5)-(10,2) gives x 10, y 2,
    // width 40, height 3.
    case TipoElemento::Linea: {
        const double x1 = numeroObligatorio(QStringLiteral("x1"), 0, maxAncho), y1 = numeroObligatorio(QStringLiteral("y1"), 0, maxAlto);
        const double x2 = numeroObligatorio(QStringLiteral("x2"), 0, maxAncho), y2 = numeroObligatorio(QStringLiteral("y2"), 0, maxAlto);
        e.desde = {x1, y1};
        e.hasta = {x2, y2};
        e.caja = QRectF(e.desde, e.hasta).normalized();
        e.tieneAncho = e.tieneAlto = true;
        // Falls through so that lines and boxes share the stroke attributes: grosor 0–5 (default
        // 0.2), color (default black) and trazo.
        [[fallthrough]];
    }
    case TipoElemento::Caja:
        if (tipo == TipoElemento::Caja) {
            leerCaja(true);
            // relleno defaults to an invalid QColor when not given; radio ranges from 0 to 50.
            e.relleno = color(QStringLiteral("relleno"), QColor());
            e.radio = numero(QStringLiteral("radio"), 0, 0, 50);
        }
        e.grosor = numero(QStringLiteral("grosor"), 0.2, 0, 5);
        e.color = color(QStringLiteral("color"), Qt::black);
        if (tiene(QStringLiteral("trazo"))) {
            const QString t = texto(QStringLiteral("trazo")).toLower();
            if (t == QLatin1String("continuo")) e.trazo = Qt::SolidLine;
            else if (t == QLatin1String("guiones")) e.trazo = Qt::DashLine;
            else if (t == QLatin1String("puntos")) e.trazo = Qt::DotLine;
            else error(actual_->numero, QStringLiteral("trazo=«%1»: use continuo, guiones o puntos").arg(t));
        }
        break;
    // An image comes from a column or from a file, never from a formula. A column is only required
    // when no archivo is given.
    case TipoElemento::Imagen: {
        leerCaja(false);
        const bool archivo = tiene(QStringLiteral("archivo"));
        leerOrigen(e, !archivo);
        if (e.origen == Origen::Formula)
            error(actual_->numero, QStringLiteral("una imagen sale de una columna (bytes PNG) o de un archivo, no de una fórmula"));
        if (archivo) {
            if (e.origen != Origen::Ninguno) error(actual_->numero, QStringLiteral("la imagen sale de «archivo» o de una columna, no de los dos"));
            const QString nombre = texto(QStringLiteral("archivo"));
            // A relative file name is resolved against the template's own directory, and the image
            // is loaded here, while the template is read.
            const QString ruta = QFileInfo(archivo_).absoluteDir().filePath(nombre);
            if (!e.imagen.load(ruta)) error(actual_->numero, QStringLiteral("no se puede leer la imagen «%1»").arg(nombre));
        }
        if (tiene(QStringLiteral("escala"))) {
            const QString s = texto(QStringLiteral("escala")).toLower();
            if (s == QLatin1String("proporcional")) e.escala = Escala::Proporcional;
            else if (s == QLatin1String("estirar")) e.escala = Escala::Estirar;
            else error(actual_->numero, QStringLiteral("escala=«%1»: use proporcional o estirar").arg(s));
        }
        break;
    }
    // Width is optional but height is required. modulo ranges from 0.1 to 2 and keeps the Elemento
    // default when absent; the text style applies to the legend and to the alignment of the bars.
    case TipoElemento::Code128:
        leerCaja(false);
        if (!e.tieneAlto) error(actual_->numero, QStringLiteral("falta el atributo «alto» en «code128»"));
        leerOrigen(e, true);
        e.modulo = numero(QStringLiteral("modulo"), e.modulo, 0.1, 2);
        e.leyenda = bandera(QStringLiteral("leyenda"), false);
        e.estilo = base_;
        leerEstiloTexto(e.estilo);  // la leyenda y la alineación de las barras en su ancho
        break;
    }
    // Unused attributes are checked first, then the fit inside the band; only an element that
    // passes both is added.
    verificarUsados();
    verificarLugar(e, b);
    b.elementos << e;
}

// Only sides with a given size are checked. E.g. x=180 ancho=15 with 190 mm usable reaches 195 >
// 190.01 and fails; the message uses the element's own line number.
void Interprete::verificarLugar(const Elemento& e, const Banda& b) const {
    const double ancho = p_.areaUtil().width();
    if (e.tieneAncho && e.caja.right() > ancho + kTolerancia)
        error(e.linea, QStringLiteral("el elemento llega a %1 mm a la derecha y el ancho útil de la página es %2 mm")
                           .arg(e.caja.right(), 0, 'f', 1).arg(ancho, 0, 'f', 1));
    if (e.tieneAlto && e.caja.bottom() > b.alto + kTolerancia)
        error(e.linea, QStringLiteral("el elemento llega a %1 mm de alto y la banda «%2» mide %3 mm")
                           .arg(e.caja.bottom(), 0, 'f', 1).arg(nombreBanda(b.tipo)).arg(b.alto, 0, 'f', 1));
}

// Takes each logical line in order, points actual_ at it and picks the reader by keyword.
Plantilla Interprete::leer() {
    p_.archivo = archivo_;
    QList<Renglon> lista = renglones();
    for (Renglon& r : lista) {
        actual_ = &r;
        const QString& p = r.palabra;
        // Any keyword before the first "informe" is rejected, which keeps base_ and the page size
        // set before styles, bands and elements use them.
        if (!vioInforme_ && p != QLatin1String("informe"))
            error(r.numero, QStringLiteral("la plantilla debe empezar con la línea «informe»"));
        if (p == QLatin1String("informe")) leerInforme();
        else if (p == QLatin1String("formula") || p == QLatin1String("estilo")) {
            // Formulas and styles are only accepted before the first band.
            if (!p_.bandas.isEmpty()) error(r.numero, QStringLiteral("«%1» va antes de la primera banda").arg(p));
            p == QLatin1String("formula") ? leerFormula() : leerEstilo();
        } else if (p == QLatin1String("banda")) leerBanda();
        else if (p == QLatin1String("texto")) leerElemento(TipoElemento::Texto);
        else if (p == QLatin1String("campo")) leerElemento(TipoElemento::Campo);
        else if (p == QLatin1String("linea")) leerElemento(TipoElemento::Linea);
        else if (p == QLatin1String("caja")) leerElemento(TipoElemento::Caja);
        else if (p == QLatin1String("imagen")) leerElemento(TipoElemento::Imagen);
        else if (p == QLatin1String("code128")) leerElemento(TipoElemento::Code128);
        else if (p == QLatin1String("pagina")) leerElemento(TipoElemento::Pagina);
        else
            error(r.numero, QStringLiteral("palabra clave «%1» desconocida (informe, formula, estilo, banda, texto, campo, "
                                           "linea, caja, imagen, code128, pagina)").arg(p));
    }
    actual_ = nullptr;
    if (!vioInforme_) error(1, QStringLiteral("la plantilla está vacía: debe empezar con la línea «informe»"));
    // Page header and footer heights together must leave more than 5 mm: e.g. 277 mm usable with a
    // 200 mm header and 80 mm footer gives 280 > 272 and fails, reported at the last band's line.
    double fijas = 0;
    for (const TipoBanda t : {TipoBanda::EncabezadoPagina, TipoBanda::PiePagina})
        if (const Banda* b = p_.banda(t)) fijas += b->alto;
    if (fijas > p_.areaUtil().height() - 5)
        error(p_.bandas.isEmpty() ? 1 : p_.bandas.last().linea,
              QStringLiteral("el encabezado y el pie de página (%1 mm) no dejan lugar en la página (%2 mm útiles)")
                  .arg(fijas, 0, 'f', 1).arg(p_.areaUtil().height(), 0, 'f', 1));
    return p_;
}

}  // namespace

// Reads a template from text already in memory; archivo is only used for messages, the default
// title and resolving image files.
Plantilla interpretarPlantilla(const QString& texto, const QString& archivo) {
    return Interprete(texto, archivo).leer();
}

// A missing file and one that cannot be opened are both reported as PlantillaNoEncontrada, with
// the path in native separators; text that fails to decode is PlantillaInvalida.
Plantilla leerPlantilla(const QString& archivo) {
    QFile f(archivo);
    if (!QFileInfo(archivo).isFile())
        throw ErrorPlantilla(errinf::PlantillaNoEncontrada,
                             QStringLiteral("No se encuentra la plantilla del informe «%1».").arg(QDir::toNativeSeparators(archivo)));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPlantilla(errinf::PlantillaNoEncontrada, QStringLiteral("No se puede leer la plantilla del informe «%1»: %2")
                                                                .arg(QDir::toNativeSeparators(archivo), f.errorString()));
    const QByteArray bytes = f.readAll();
    // Any invalid UTF-8 sequence sets hasError, so the whole file is rejected instead of being
    // read with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        throw ErrorPlantilla(errinf::PlantillaInvalida,
                             QStringLiteral("Error en la plantilla «%1»: el archivo no está escrito en UTF-8.")
                                 .arg(QFileInfo(archivo).fileName()));
    return interpretarPlantilla(texto, archivo);
}

}  // namespace rvx
