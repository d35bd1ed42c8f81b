#include "common/informes.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QSet>
#include <cmath>
#include <exception>

#include "common/codigos.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "core/errorbd.h"

namespace rvx {

// ----------------------------------------------------------------------------- errores y rutas

QString textoErrorImpresion(const ErrorInforme& e) {
    return QStringLiteral("Error de impresión.\nError Número: ") + QString::number(e.numero) + QLatin1Char('\n') + e.texto;
}

QString rutaPlantilla(const QString& nombre) {
    if (QDir::isAbsolutePath(nombre)) return nombre;
    QString carpeta = rutaAplicacion() + QStringLiteral("/reports");
    const QStringList partes = QDir::fromNativeSeparators(nombre).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& parte : partes) {
        const QString real = buscarArchivo(carpeta, parte);
        if (!real.isEmpty()) {
            carpeta = real;
            continue;
        }
        // Una subcarpeta escrita con otras mayúsculas.
        QString encontrada;
        for (const QString& d : QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (d.compare(parte, Qt::CaseInsensitive) == 0) encontrada = QDir(carpeta).filePath(d);
        carpeta = encontrada.isEmpty() ? QDir(carpeta).filePath(parte) : encontrada;
    }
    return carpeta;
}

// ----------------------------------------------------------------------------- el informe

namespace {

constexpr double kTolerancia = 0.01;  // mm
constexpr int kSilencioCode128 = 10;  // módulos en blanco a cada lado del símbolo
constexpr double kModuloMinimoLegible = 0.19;  // mm; por debajo un lector de 200 ppp no distingue las barras
constexpr int kResolucionLector = 200;         // ppp de los escáneres del Organismo y de los bancos
constexpr int kResolucionPDF = 1200;           // la del PDF y la de casi toda impresora en alta resolución
constexpr double kMargenLectura = 4;           // mm alrededor de cada código en el recorte que se lee

// Un código dibujado en la hoja de lectura y lo que tiene que decir.
struct CodigoDibujado {
    bool pdf417 = false;
    QRect lugar;          // píxeles de la hoja de lectura
    QByteArray esperado;  // dígitos del Code 128; bytes (página 1252) del PDF417
    int linea = 0;        // de la plantilla
    int pagina = 0;
};

// Una banda (o una parte de ella) puesta en una página.
struct Colocacion {
    const Banda* banda = nullptr;
    int fila = -1;        // fila de la consulta cuyos valores muestra; -1 ninguna
    double y = 0;         // mm desde el borde superior del papel
    double desde = 0;     // mm de la banda que quedan en "y" (una banda partida sigue en otra página)
    QList<int> elementos;  // los que van en esta parte; vacía: todos
    bool todos = true;
};

struct PaginaArmada {
    QList<Colocacion> bandas;
    int primeraFila = -1, ultimaFila = -1;  // filas del detalle que muestra
};

}  // namespace

struct Informe::Datos {
    Plantilla plantilla;
    QHash<QString, QString> formulas;  // nombre en minúsculas → valor
    QStringList columnas;
    QList<QVariantList> filas;
    QList<PaginaArmada> paginas;
    int primera = 1, ultima = 1;
    QStringList avisos;
    QHash<QByteArray, QImage> imagenes;  // imágenes ya leídas de las columnas

    // Del dibujo en curso.
    QPaintDevice* dispositivo = nullptr;
    double unidades = 1;  // unidades del dispositivo por mm
    int paginaActual = 0;

    // Lectura de vuelta: mientras se dibuja la hoja de lectura solo van los códigos, y cada uno queda
    // anotado con el lugar donde cayó.
    QList<CodigoDibujado>* codigos = nullptr;
    QSet<int> verificadas;  // resoluciones cuyos códigos ya se leyeron bien
    ErrorInforme verificarCodigos(int resolucion);
    ErrorInforme leer(const QImage& hoja, const CodigoDibujado& c) const;

    void paginar();
    QLocale localeDe(const Elemento& e) const;
    QVariant valorDe(const Elemento& e, int fila) const;
    QString textoDe(const Elemento& e, int fila, bool* numerico);
    void aviso(const Elemento& e, const QString& texto);

    void dibujarPagina(QPainter& p, const PaginaArmada& pagina);
    void dibujarBanda(QPainter& p, const Colocacion& c);
    void dibujarElemento(QPainter& p, const Elemento& e, QPointF origenMm, int fila);
    void dibujarTexto(QPainter& p, const Elemento& e, const QRectF& cajaMm, const QString& texto, bool numerico);
    void dibujarCode128(QPainter& p, const Elemento& e, QPointF origenMm, const QString& texto);
    void dibujarImagen(QPainter& p, const Elemento& e, QPointF origenMm, int fila);

    double px(double mm) const { return mm * unidades; }
    QRectF rectPx(const QRectF& mm) const { return {px(mm.x()), px(mm.y()), px(mm.width()), px(mm.height())}; }
    QFont fuente(const EstiloTexto& e, double tam) const;
};

Informe::Informe() : d_(std::make_unique<Datos>()) {}
Informe::~Informe() = default;

const Plantilla& Informe::plantilla() const { return d_->plantilla; }
QPageLayout Informe::diseno() const { return d_->plantilla.diseno(); }
int Informe::paginas() const { return int(d_->paginas.size()); }
int Informe::primeraPagina() const { return d_->primera; }
int Informe::ultimaPagina() const { return d_->ultima; }
int Informe::filas() const { return int(d_->filas.size()); }
QString Informe::valorFormula(const QString& nombre) const { return d_->formulas.value(nombre.toLower()); }
QStringList Informe::avisos() const { return d_->avisos; }

std::unique_ptr<Informe> Informe::preparar(BaseDatos& bd, const TrabajoInforme& trabajo, ErrorInforme& error) {
    error = {};
    std::unique_ptr<Informe> inf(new Informe());
    Datos& d = *inf->d_;
    const QString ruta = rutaPlantilla(trabajo.plantilla);
    try {
        d.plantilla = leerPlantilla(ruta);
    } catch (const ErrorPlantilla& e) {
        error = {e.numero(), e.descripcion()};
        return nullptr;
    }
    const QString nombrePlantilla = QFileInfo(ruta).fileName();

    // Fórmulas: las de la plantilla con su valor, reemplazadas por las que llegan.
    for (const Formula& f : std::as_const(d.plantilla.formulas)) d.formulas.insert(f.nombre.toLower(), f.valor);
    for (int i = 0; i < trabajo.formulas.size(); ++i) {
        QString nombre, valor, motivo;
        if (!interpretarFormula(trabajo.formulas[i], &nombre, &valor, &motivo)) {
            error = {errinf::ErrorFormula, QStringLiteral("Error en la fórmula %1 «%2»: %3.").arg(i).arg(trabajo.formulas[i], motivo)};
            return nullptr;
        }
        if (nombre.isEmpty()) continue;
        if (d.plantilla.indiceFormula(nombre) < 0) {
            error = {errinf::FormulaDesconocida,
                     QStringLiteral("La plantilla «%1» no tiene la fórmula «%2» (fórmula %3).").arg(nombrePlantilla, nombre).arg(i)};
            return nullptr;
        }
        d.formulas.insert(nombre.toLower(), valor);
    }

    // Filas de la consulta guardada, leídas ahora.
    const QString consulta = trabajo.consulta.isEmpty() ? d.plantilla.consulta : trabajo.consulta;
    try {
        if (!consulta.isEmpty()) {
            auto s = bd.preparar(QStringLiteral("SELECT * FROM ") + BaseDatos::nombre(consulta));
            for (int i = 0; i < s->columnas(); ++i) d.columnas << s->nombreColumna(i);
            while (s->paso(false)) d.filas << s->fila();
        }
    } catch (const ErrorBD& e) {
        error = {e.numero(), e.descripcion()};
        return nullptr;
    } catch (const std::exception& e) {
        error = {errbd::Reservado, QString::fromLocal8Bit(e.what())};
        return nullptr;
    }

    // Cada columna que nombra la plantilla tiene que estar en la consulta.
    for (Banda& b : d.plantilla.bandas)
        for (Elemento& e : b.elementos) {
            if (e.origen != Origen::Columna) continue;
            int indice = -1;
            for (int i = 0; i < d.columnas.size() && indice < 0; ++i)
                if (d.columnas[i].compare(e.nombre, Qt::CaseInsensitive) == 0) indice = i;
            if (indice < 0) {
                const QString de = consulta.isEmpty() ? QStringLiteral("la plantilla no nombra ninguna consulta")
                                                      : QStringLiteral("consulta «%1»").arg(consulta);
                error = {errbd::ElementoNoEncontrado,
                         textoErrorBD(errbd::ElementoNoEncontrado, e.nombre) +
                             QStringLiteral(" (%1; plantilla «%2», línea %3)").arg(de, nombrePlantilla).arg(e.linea)};
                return nullptr;
            }
            e.columna = indice;
        }

    d.paginar();
    const int total = int(d.paginas.size());
    d.primera = qMax(1, trabajo.primeraPagina);
    d.ultima = trabajo.ultimaPagina <= 0 ? total : qMin(trabajo.ultimaPagina, total);
    if (trabajo.ultimaPagina > 0 && trabajo.ultimaPagina < d.primera) {
        error = {errinf::IntervaloPaginas, QStringLiteral("Intervalo de páginas inválido.")};
        return nullptr;
    }
    if (d.primera > total) {
        error = {errinf::IntervaloPaginas, QStringLiteral("Intervalo de páginas inválido: el informe tiene %1 %2.")
                                               .arg(total).arg(total == 1 ? QStringLiteral("página") : QStringLiteral("páginas"))};
        return nullptr;
    }
    // Los códigos se leen de vuelta ya, como saldrían en un PDF: la vista previa, la impresora y el
    // archivo reciben un informe cuyos códigos dicen lo que deben.
    error = d.verificarCodigos(kResolucionPDF);
    if (error.hay()) return nullptr;
    return inf;
}

// Reparte las bandas en páginas: encabezado del informe, encabezado de página, una banda de
// detalle por fila, pie del informe; el pie de página queda al pie de cada una.
void Informe::Datos::paginar() {
    const Plantilla& p = plantilla;
    const Banda* ei = p.banda(TipoBanda::EncabezadoInforme);
    const Banda* ep = p.banda(TipoBanda::EncabezadoPagina);
    const Banda* de = p.banda(TipoBanda::Detalle);
    const Banda* pp = p.banda(TipoBanda::PiePagina);
    const Banda* pi = p.banda(TipoBanda::PieInforme);
    const double arriba = p.margenArr;
    const double abajo = p.tamanoPagina().height() - p.margenAba - (pp ? pp->alto : 0);
    const double cuerpo = abajo - arriba - (ep ? ep->alto : 0);
    double y = arriba;
    bool vacia = true;  // ninguna banda del cuerpo todavía en la página

    paginas.clear();
    auto poner = [&](const Banda* b, int fila, double desde, const QList<int>& elementos, bool todos) {
        Colocacion c;
        c.banda = b;
        c.fila = fila;
        c.y = y;
        c.desde = desde;
        c.elementos = elementos;
        c.todos = todos;
        PaginaArmada& pag = paginas.last();
        pag.bandas << c;
        if (b == de && fila >= 0) {
            if (pag.primeraFila < 0) pag.primeraFila = fila;
            pag.ultimaFila = fila;
        }
    };
    auto nueva = [&](bool conEncabezado) {
        paginas.append(PaginaArmada());
        y = arriba;
        vacia = true;
        if (ep && conEncabezado) {
            poner(ep, -1, 0, {}, true);
            y += ep->alto;
        }
    };
    auto arriba_de = [](const Elemento& e) { return e.caja.top(); };
    auto abajo_de = [](const Elemento& e) { return e.caja.top() + (e.tieneAlto ? e.caja.height() : 0); };
    auto colocar = [&](const Banda* b, int fila) {
        if (b->alto <= abajo - y + kTolerancia) {
            poner(b, fila, 0, {}, true);
            y += b->alto;
            vacia = false;
            return;
        }
        if (b->juntos && b->alto <= cuerpo + kTolerancia && !vacia) {
            nueva(true);
            poner(b, fila, 0, {}, true);
            y += b->alto;
            vacia = false;
            return;
        }
        // Partida en el espacio que queda: cada elemento va entero en la página donde termina dentro
        // del cuerpo; los que no caben siguen arriba de la página siguiente.
        QList<int> resto;
        for (int i = 0; i < b->elementos.size(); ++i) resto << i;
        double desde = 0;
        while (true) {
            const double disponible = abajo - y;
            QList<int> aca, luego;
            for (const int i : std::as_const(resto))
                (abajo_de(b->elementos[i]) - desde <= disponible + kTolerancia ? aca : luego) << i;
            if (aca.isEmpty() && !vacia && !luego.isEmpty()) {
                nueva(true);
                continue;
            }
            if (aca.isEmpty() && !luego.isEmpty()) {  // más alto que una página entera: va igual
                int menor = 0;
                for (int k = 1; k < luego.size(); ++k)
                    if (arriba_de(b->elementos[luego[k]]) < arriba_de(b->elementos[luego[menor]])) menor = k;
                aca << luego.takeAt(menor);
            }
            poner(b, fila, desde, aca, false);
            vacia = false;
            if (luego.isEmpty()) {
                y = qMin(abajo, y + b->alto - desde);
                return;
            }
            double corte = desde + disponible;
            for (const int i : std::as_const(luego)) corte = qMin(corte, arriba_de(b->elementos[i]));
            desde = corte;
            resto = luego;
            nueva(true);
        }
    };

    nueva(false);
    if (ei) colocar(ei, filas.isEmpty() ? -1 : 0);
    // En la primera página el encabezado de página va debajo del encabezado del informe; si este
    // ocupó más de una página, las que siguieron ya lo llevan arriba.
    if (ep && paginas.size() == 1) {
        poner(ep, -1, 0, {}, true);
        y += ep->alto;
    }
    if (de)
        for (int i = 0; i < filas.size(); ++i) colocar(de, i);
    if (pi) colocar(pi, filas.isEmpty() ? -1 : int(filas.size()) - 1);
}

QLocale Informe::Datos::localeDe(const Elemento& e) const {
    const QString nombre = e.locale.isEmpty() ? plantilla.locale : e.locale;
    if (nombre == QLatin1String("usuario")) return QLocale();
    if (nombre == QLatin1String("C")) return QLocale::c();
    return QLocale(nombre);
}

QVariant Informe::Datos::valorDe(const Elemento& e, int fila) const {
    if (e.origen == Origen::Formula) return formulas.value(e.nombre.toLower());
    if (e.origen == Origen::Columna) {
        if (fila < 0 || fila >= filas.size()) return {};
        return filas[fila].value(e.columna);
    }
    return {};
}

void Informe::Datos::aviso(const Elemento& e, const QString& texto) {
    if (codigos) return;  // la hoja de lectura repite el dibujo: sus avisos ya se dieron o se darán
    const QString a = QStringLiteral("Página %1, línea %2 de «%3»: %4")
                          .arg(paginaActual)
                          .arg(e.linea)
                          .arg(QFileInfo(plantilla.archivo).fileName(), texto);
    avisos << a;
    qWarning("%s", qPrintable(a));
}

QString Informe::Datos::textoDe(const Elemento& e, int fila, bool* numerico) {
    *numerico = e.formato != TipoFormato::Texto;
    const QVariant v = valorDe(e, fila);
    QString t;
    switch (e.formato) {
    case TipoFormato::Texto:
        t = textoDeValor(v);
        break;
    case TipoFormato::Numero: {
        if (v.isNull() || textoDeValor(v).trimmed().isEmpty()) return {};
        bool ok = true;
        double d = 0;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            d = v.toDouble();
        } else {
            const QString s = v.toString().trimmed();
            d = s.toDouble(&ok);
            if (!ok) d = localeDe(e).toDouble(s, &ok);
        }
        if (!ok) {  // un texto que no es número sale como está
            *numerico = false;
            t = textoDeValor(v);
        } else {
            t = formatearNumero(d, e.patron, localeDe(e));
        }
        break;
    }
    case TipoFormato::Fecha:
        t = formatearFecha(v, e.patron);
        break;
    case TipoFormato::Mascara:
        // Sin valor no hay dígitos que poner: vacío, no una máscara llena de ceros.
        if (v.isNull() || textoDeValor(v).trimmed().isEmpty()) return {};
        t = aplicarMascara(v, e.patron);
        if (t.isEmpty() && !textoDeValor(v).isEmpty()) {
            t = textoDeValor(v);
            aviso(e, QStringLiteral("«%1» tiene más dígitos que la máscara «%2»; sale sin máscara").arg(t, e.patron));
        }
        break;
    case TipoFormato::Valores:
        *numerico = false;
        t = textoDeValores(v, e.patron);
        break;
    }
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (t.isEmpty()) return t;
    return e.antes + t + e.despues;
}

QFont Informe::Datos::fuente(const EstiloTexto& e, double tam) const {
    QFont f(e.fuente);
    f.setPointSizeF(tam);
    f.setBold(e.negrita);
    f.setItalic(e.cursiva);
    f.setUnderline(e.subrayado);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Sin ligaduras: "fi" no se vuelve un solo glifo que la extracción de texto lee "ﬁ".
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {

// Corta en palabras para que cada renglón mida a lo sumo "ancho"; una palabra más larga queda sola.
QStringList cortar(const QString& texto, const QFontMetricsF& fm, double ancho, int lineas) {
    if (lineas <= 1) return {texto};
    QStringList r;
    QString actual;
    for (const QString& palabra : texto.split(QLatin1Char(' '))) {
        const QString prueba = actual.isEmpty() ? palabra : actual + QLatin1Char(' ') + palabra;
        if (actual.isEmpty() || fm.horizontalAdvance(prueba) <= ancho) {
            actual = prueba;
        } else {
            r << actual;
            actual = palabra;
        }
    }
    r << actual;
    return r;
}

bool entra(const QStringList& renglones, const QFontMetricsF& fm, double ancho, double alto, int lineas) {
    if (renglones.size() > lineas) return false;
    for (const QString& l : renglones)
        if (fm.horizontalAdvance(l) > ancho) return false;
    const double necesario = fm.height() + (renglones.size() - 1) * fm.lineSpacing();
    return necesario <= alto * 1.02;
}

}  // namespace

// Un texto en su caja. Regla para lo que no cabe (reports/README.md, "Lo que no cabe"): se achica
// la letra de a medio punto hasta el mínimo del estilo; un texto se corta después con "…"; un
// número, una fecha o una máscara se siguen achicando hasta 4 puntos y, si tampoco, salen como
// "###". Todo corte queda en los avisos del informe.
void Informe::Datos::dibujarTexto(QPainter& p, const Elemento& e, const QRectF& cajaMm, const QString& texto,
                                  bool numerico) {
    const EstiloTexto& est = e.estilo;
    const QRectF caja = rectPx(cajaMm);
    if (est.relleno.isValid()) p.fillRect(caja, est.relleno);
    if (est.borde > 0) {
        const double g = px(est.borde);
        p.setPen(QPen(est.color, g, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(caja.adjusted(g / 2, g / 2, -g / 2, -g / 2));
    }
    if (texto.isEmpty()) return;
    const double margen = px(est.margen);
    const QRectF util = caja.adjusted(margen, 0, -margen, 0);
    const double ancho = util.width(), alto = util.height();

    const double minimo = est.minimo ? *est.minimo : qMax(5.0, std::floor(est.tam * 0.7 * 2) / 2);
    const double piso = numerico ? qMin(4.0, minimo) : minimo;
    double tam = est.tam;
    QFont f = fuente(est, tam);
    QFontMetricsF fm(f, dispositivo);
    QStringList renglones = cortar(texto, fm, ancho, est.lineas);
    while (!entra(renglones, fm, ancho, alto, est.lineas) && tam - 0.25 >= piso - 1e-9) {
        tam -= (tam > minimo + 1e-9) ? 0.5 : 0.25;
        if (tam < piso) tam = piso;
        f = fuente(est, tam);
        fm = QFontMetricsF(f, dispositivo);
        renglones = cortar(texto, fm, ancho, est.lineas);
    }
    if (!entra(renglones, fm, ancho, alto, est.lineas)) {
        if (numerico) {
            QString numerales = QStringLiteral("#");
            while (fm.horizontalAdvance(numerales + QLatin1Char('#')) <= ancho) numerales += QLatin1Char('#');
            aviso(e, QStringLiteral("«%1» no cabe en %2 mm ni con letra de %3 puntos; sale como «%4»")
                         .arg(texto).arg(cajaMm.width(), 0, 'f', 1).arg(tam).arg(numerales));
            renglones = {numerales};
        } else {
            // Los renglones que entran en el alto; el último lleva lo que resta, cortado con "…".
            const int caben = qMax(1, qMin(est.lineas, int((alto - fm.height()) / fm.lineSpacing() + 1.0001)));
            QStringList r = renglones.mid(0, caben);
            if (renglones.size() > caben) r.last() = renglones.mid(caben - 1).join(QLatin1Char(' '));
            r.last() = fm.elidedText(r.last(), Qt::ElideRight, ancho);
            for (int i = 0; i + 1 < r.size(); ++i)
                if (fm.horizontalAdvance(r[i]) > ancho) r[i] = fm.elidedText(r[i], Qt::ElideRight, ancho);
            aviso(e, QStringLiteral("«%1» no cabe en %2 × %3 mm; sale acortado como «%4»")
                         .arg(texto).arg(cajaMm.width(), 0, 'f', 1).arg(cajaMm.height(), 0, 'f', 1).arg(r.join(QLatin1Char(' '))));
            renglones = r;
        }
    }

    p.setFont(f);
    p.setPen(est.color);
    const double total = fm.height() + (renglones.size() - 1) * fm.lineSpacing();
    double y0 = util.top();
    if (est.vertical & Qt::AlignVCenter) y0 = util.top() + (alto - total) / 2;
    else if (est.vertical & Qt::AlignBottom) y0 = util.bottom() - total;
    for (int i = 0; i < renglones.size(); ++i) {
        const QString& l = renglones[i];
        const double w = fm.horizontalAdvance(l);
        double x = util.left();
        if (est.horizontal & Qt::AlignHCenter) x = util.left() + (ancho - w) / 2;
        else if (est.horizontal & Qt::AlignRight) x = util.right() - w;
        p.drawText(QPointF(x, y0 + i * fm.lineSpacing() + fm.ascent()), l);
    }
}

void Informe::Datos::dibujarCode128(QPainter& p, const Elemento& e, QPointF origenMm, const QString& texto) {
    if (texto.isEmpty()) return;  // un código que no se pudo armar deja la columna vacía
    const QList<int> anchos = ModulosCode128(texto);
    if (anchos.isEmpty()) {
        aviso(e, QStringLiteral("«%1» no es un texto de Code 128 tal como sale de LiteralCode128 (o su control no "
                                "cierra); no se dibujan barras")
                     .arg(texto));
        return;
    }
    int modulos = 2 * kSilencioCode128;
    for (const int a : anchos) modulos += a;
    int modulo = qMax(1, int(std::lround(px(e.modulo))));
    const QRectF caja(origenMm + e.caja.topLeft(), QSizeF(e.caja.width(), e.caja.height()));
    int izquierda = int(std::lround(px(caja.left())));
    if (e.tieneAncho) {
        const int ancho = int(std::floor(px(caja.width())));
        if (modulos * modulo > ancho) {
            modulo = qMax(1, ancho / modulos);
            if (modulos * modulo > ancho)
                aviso(e, QStringLiteral("el código de barras no cabe en %1 mm ni con módulos de una unidad").arg(caja.width(), 0, 'f', 1));
        }
        if (modulo / unidades < kModuloMinimoLegible)
            aviso(e, QStringLiteral("módulos de %1 mm: el código de barras puede no leerse").arg(modulo / unidades, 0, 'f', 3));
        const int sobra = ancho - modulos * modulo;
        if (e.estilo.horizontal & Qt::AlignHCenter) izquierda += qMax(0, sobra / 2);
        else if (e.estilo.horizontal & Qt::AlignRight) izquierda += qMax(0, sobra);
    }
    const int arriba = int(std::lround(px(caja.top())));
    int alto = int(std::lround(px(caja.height())));

    if (e.leyenda) {
        // Los dígitos que lleva el símbolo (sin el de control), debajo de las barras.
        const QList<int> valores = ValoresCode128(texto);
        QString digitos;
        for (int i = 1; i + 2 < valores.size(); ++i) digitos += QStringLiteral("%1").arg(valores[i], 2, 10, QLatin1Char('0'));
        const QFontMetricsF fm(fuente(e.estilo, e.estilo.tam), dispositivo);
        const double altoLeyenda = fm.height();
        const double separacion = px(0.6);
        alto = qMax(1, int(alto - altoLeyenda - separacion));
        Elemento leyenda = e;
        leyenda.estilo.horizontal = Qt::AlignHCenter;
        leyenda.estilo.vertical = Qt::AlignTop;
        leyenda.estilo.borde = 0;
        leyenda.estilo.relleno = QColor();
        leyenda.estilo.lineas = 1;
        // Debajo de las barras, sin invadir las zonas de silencio: la letra se achica si hace falta.
        leyenda.estilo.margen = 0;
        const QRectF lugar((izquierda + kSilencioCode128 * modulo) / unidades, (arriba + alto + separacion) / unidades,
                           (modulos - 2 * kSilencioCode128) * modulo / unidades, altoLeyenda / unidades);
        if (!codigos) dibujarTexto(p, leyenda, lugar, digitos, true);
    }

    // Módulos enteros del dispositivo: cada barra empieza y termina en una unidad exacta.
    p.setPen(Qt::NoPen);
    int x = izquierda + kSilencioCode128 * modulo;
    for (int i = 0; i < anchos.size(); ++i) {
        const int w = anchos[i] * modulo;
        if (i % 2 == 0) p.fillRect(QRect(x, arriba, w, alto), Qt::black);
        x += w;
    }
    if (codigos) {
        const QList<int> valores = ValoresCode128(texto);
        QByteArray digitos;
        for (int i = 1; i + 2 < valores.size(); ++i) digitos += QByteArray::number(valores[i]).rightJustified(2, '0');
        const QRect simbolo(izquierda + kSilencioCode128 * modulo, arriba, (modulos - 2 * kSilencioCode128) * modulo, alto);
        *codigos << CodigoDibujado{false, p.transform().mapRect(QRectF(simbolo)).toAlignedRect(), digitos, e.linea, paginaActual};
    }
}

void Informe::Datos::dibujarImagen(QPainter& p, const Elemento& e, QPointF origenMm, int fila) {
    QImage img = e.imagen;
    if (img.isNull()) {
        const QVariant v = valorDe(e, fila);
        const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
        if (bytes.isEmpty()) {
            if (!v.isNull() && !textoDeValor(v).isEmpty())
                aviso(e, QStringLiteral("la columna «%1» no trae los bytes de una imagen").arg(e.nombre));
            return;
        }
        auto it = imagenes.constFind(bytes);
        if (it == imagenes.constEnd()) it = imagenes.insert(bytes, QImage::fromData(bytes));
        img = *it;
        if (img.isNull()) {
            aviso(e, QStringLiteral("la imagen de la columna «%1» no se puede leer (se espera PNG)").arg(e.nombre));
            return;
        }
    }
    // Tamaño impreso: el que la imagen declara, o la caja pedida.
    const double dpm = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780.0;
    const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : dpm;
    double an = img.width() / dpm * 1000, al = img.height() / dpmY * 1000;
    const double proporcion = al / an;
    QPointF arribaIzq = origenMm + e.caja.topLeft();
    if (e.tieneAncho && e.tieneAlto) {
        if (e.escala == Escala::Estirar) {
            an = e.caja.width();
            al = e.caja.height();
        } else {
            an = e.caja.width();
            al = an * proporcion;
            if (al > e.caja.height()) {
                al = e.caja.height();
                an = al / proporcion;
            }
            arribaIzq += QPointF((e.caja.width() - an) / 2, (e.caja.height() - al) / 2);
        }
    } else if (e.tieneAncho) {
        an = e.caja.width();
        al = an * proporcion;
    } else if (e.tieneAlto) {
        al = e.caja.height();
        an = al / proporcion;
    }
    if (e.caja.left() + an > plantilla.areaUtil().width() + kTolerancia)
        aviso(e, QStringLiteral("la imagen (%1 mm de ancho) sale del ancho útil de la página").arg(an, 0, 'f', 1));
    // Posición y tamaño en unidades enteras: a 1200 ppp cada píxel del PDF417 mide 8 unidades justas.
    const QRect destino(int(std::lround(px(arribaIzq.x()))), int(std::lround(px(arribaIzq.y()))),
                        int(std::lround(px(an))), int(std::lround(px(al))));
    if (codigos) {
        // Solo las imágenes de un PDF417 (las de CodificarPDF417 traen su texto) se leen de vuelta.
        const QString texto = img.text(QString::fromLatin1(kClaveTextoPDF417));
        if (texto.isEmpty()) return;
        *codigos << CodigoDibujado{true, p.transform().mapRect(QRectF(destino)).toAlignedRect(), texto.toLatin1(), e.linea, paginaActual};
    }
    p.drawImage(destino, img);
}

void Informe::Datos::dibujarElemento(QPainter& p, const Elemento& e, QPointF origenMm, int fila) {
    if (codigos && e.tipo != TipoElemento::Code128 && e.tipo != TipoElemento::Imagen) return;
    const QRectF caja(origenMm + e.caja.topLeft(), e.caja.size());
    switch (e.tipo) {
    case TipoElemento::Texto:
        dibujarTexto(p, e, caja, e.valor, false);
        break;
    case TipoElemento::Pagina: {
        QString t = e.valor;
        t.replace(QLatin1String("{pagina}"), QString::number(paginaActual));
        t.replace(QLatin1String("{paginas}"), QString::number(paginas.size()));
        dibujarTexto(p, e, caja, t, true);
        break;
    }
    case TipoElemento::Campo: {
        bool numerico = false;
        const QString t = textoDe(e, fila, &numerico);
        dibujarTexto(p, e, caja, t, numerico);
        break;
    }
    case TipoElemento::Linea: {
        if (e.grosor <= 0) break;
        p.setPen(QPen(e.color, px(e.grosor), e.trazo, Qt::FlatCap));
        p.drawLine(QPointF(px(origenMm.x() + e.desde.x()), px(origenMm.y() + e.desde.y())),
                   QPointF(px(origenMm.x() + e.hasta.x()), px(origenMm.y() + e.hasta.y())));
        break;
    }
    case TipoElemento::Caja: {
        const QRectF r = rectPx(caja);
        const double g = e.grosor > 0 ? px(e.grosor) : 0;
        const QRectF adentro = r.adjusted(g / 2, g / 2, -g / 2, -g / 2);
        p.setBrush(e.relleno.isValid() ? QBrush(e.relleno) : QBrush(Qt::NoBrush));
        p.setPen(g > 0 ? QPen(e.color, g, e.trazo, Qt::SquareCap, Qt::MiterJoin) : QPen(Qt::NoPen));
        if (e.radio > 0) p.drawRoundedRect(adentro, px(e.radio), px(e.radio));
        else p.drawRect(adentro);
        p.setBrush(Qt::NoBrush);
        break;
    }
    case TipoElemento::Imagen:
        dibujarImagen(p, e, origenMm, fila);
        break;
    case TipoElemento::Code128: {
        dibujarCode128(p, e, origenMm, textoDeValor(valorDe(e, fila)));
        break;
    }
    }
}

void Informe::Datos::dibujarBanda(QPainter& p, const Colocacion& c) {
    const QPointF origen(plantilla.margenIzq, c.y - c.desde);
    if (c.todos) {
        for (const Elemento& e : c.banda->elementos) dibujarElemento(p, e, origen, c.fila);
    } else {
        // Una parte de una banda partida, en el orden de la plantilla (lo de abajo tapa lo de arriba).
        for (int i = 0; i < c.banda->elementos.size(); ++i)
            if (c.elementos.contains(i)) dibujarElemento(p, c.banda->elementos[i], origen, c.fila);
    }
}

void Informe::Datos::dibujarPagina(QPainter& p, const PaginaArmada& pagina) {
    int filaEncabezado = pagina.primeraFila, filaPie = pagina.ultimaFila;
    if (filaEncabezado < 0) {
        // Una página sin detalle muestra la última fila puesta antes (o la primera).
        int anterior = -1;
        for (int i = 0; i < paginaActual - 1; ++i)
            if (paginas[i].ultimaFila >= 0) anterior = paginas[i].ultimaFila;
        filaEncabezado = filaPie = anterior >= 0 ? anterior : (filas.isEmpty() ? -1 : 0);
    }
    for (const Colocacion& c : pagina.bandas) {
        Colocacion cc = c;
        if (c.banda->tipo == TipoBanda::EncabezadoPagina) cc.fila = filaEncabezado;
        dibujarBanda(p, cc);
    }
    if (const Banda* pp = plantilla.banda(TipoBanda::PiePagina)) {
        Colocacion c;
        c.banda = pp;
        c.fila = filaPie;
        c.y = plantilla.tamanoPagina().height() - plantilla.margenAba - pp->alto;
        dibujarBanda(p, c);
    }
}

// Cada página que lleva un código se dibuja otra vez, solo con sus códigos, en una hoja en grises a la
// resolución de un escáner; el dibujo es el mismo que recibe el dispositivo (módulos en unidades
// enteras de "resolucion"), reducido como lo reduciría el escáner. Cada código se recorta con su
// margen y se lee con ZXing sin reducir la imagen; tiene que decir exactamente lo que se le dio.
ErrorInforme Informe::Datos::verificarCodigos(int resolucion) {
    if (resolucion <= 0 || verificadas.contains(resolucion)) return {};
    bool hayCodigos = false;
    for (const Banda& b : std::as_const(plantilla.bandas))
        for (const Elemento& e : b.elementos) hayCodigos |= e.tipo == TipoElemento::Code128 || e.tipo == TipoElemento::Imagen;
    if (hayCodigos) {
        const QSizeF papel = plantilla.tamanoPagina();
        QImage hoja(int(std::ceil(papel.width() / 25.4 * kResolucionLector)), int(std::ceil(papel.height() / 25.4 * kResolucionLector)),
                    QImage::Format_Grayscale8);
        // Las medidas de las letras (la leyenda acorta las barras) son las del dispositivo.
        hoja.setDotsPerMeterX(int(std::lround(resolucion / 0.0254)));
        hoja.setDotsPerMeterY(int(std::lround(resolucion / 0.0254)));
        QList<CodigoDibujado> lista;
        for (int n = primera; n <= ultima; ++n) {
            hoja.fill(Qt::white);
            lista.clear();
            QPainter p(&hoja);
            p.scale(double(kResolucionLector) / resolucion, double(kResolucionLector) / resolucion);
            // Sin suavizado: cada borde cae en un píxel entero, como en el rasterizado de un PDF.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            dispositivo = &hoja;
            unidades = resolucion / 25.4;
            paginaActual = n;
            codigos = &lista;
            dibujarPagina(p, paginas[n - 1]);
            codigos = nullptr;
            dispositivo = nullptr;
            p.end();
            for (const CodigoDibujado& c : std::as_const(lista))
                if (const ErrorInforme e = leer(hoja, c); e.hay()) return e;
        }
    }
    verificadas.insert(resolucion);
    return {};
}

ErrorInforme Informe::Datos::leer(const QImage& hoja, const CodigoDibujado& c) const {
    const int margen = int(std::lround(kMargenLectura / 25.4 * kResolucionLector));
    const QImage recorte = hoja.copy(c.lugar.adjusted(-margen, -margen, margen, margen).intersected(hoja.rect()));
    ZXing::DecodeHints pistas;
    pistas.setFormats(c.pdf417 ? ZXing::BarcodeFormat::PDF417 : ZXing::BarcodeFormat::Code128);
    pistas.setTryHarder(true);
    pistas.setTryRotate(false);
    pistas.setTryDownscale(false);  // sin reducir: la 1.4 puede abortar al reducir algunas imágenes
    QByteArrayList leidos;
    if (!recorte.isNull()) {
        const ZXing::ImageView vista(recorte.constBits(), recorte.width(), recorte.height(), ZXing::ImageFormat::Lum,
                                     int(recorte.bytesPerLine()));
        for (const ZXing::Result& r : ZXing::ReadBarcodes(vista, pistas)) {
            if (!r.isValid()) continue;
            const QByteArray bytes(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(r.bytes().size()));
            if (bytes == c.esperado) return {};
            leidos << bytes;
        }
    }
    const QString donde = QStringLiteral("plantilla «%1», línea %2, página %3").arg(QFileInfo(plantilla.archivo).fileName()).arg(c.linea).arg(c.pagina);
    QString que, dijo;
    if (c.pdf417) {
        que = QStringLiteral("El código PDF417");
        if (leidos.isEmpty()) {
            dijo = QStringLiteral("no se pudo leer");
        } else {
            const QByteArray& l = leidos.first();
            qsizetype k = 0;
            while (k < l.size() && k < c.esperado.size() && l[k] == c.esperado[k]) ++k;
            dijo = QStringLiteral("se leyó otro texto: %1 caracteres en lugar de %2, distintos desde el %3")
                       .arg(l.size()).arg(c.esperado.size()).arg(k + 1);
        }
    } else {
        que = QStringLiteral("El código de barras (Code 128) %1").arg(QString::fromLatin1(c.esperado));
        dijo = leidos.isEmpty() ? QStringLiteral("no se pudo leer")
                                : QStringLiteral("se leyó %1").arg(QString::fromLatin1(leidos.first()));
    }
    return {errinf::CodigoIlegible,
            QStringLiteral("%1 del formulario «%2» no se lee como debe: %3 (%4). La impresión se detuvo: no salió nada a la "
                           "impresora ni al archivo.")
                .arg(que, plantilla.titulo, dijo, donde)};
}

ErrorInforme Informe::dibujar(QPagedPaintDevice& dispositivo) {
    dispositivo.setPageLayout(d_->plantilla.diseno());
    // Antes de que nada llegue a la impresora: los códigos como saldrían a su resolución.
    if (const ErrorInforme e = d_->verificarCodigos(dispositivo.logicalDpiX()); e.hay()) return e;
    QPainter p;
    if (!p.begin(&dispositivo))
        return {errinf::SalidaNoDisponible, QStringLiteral("No se puede dibujar en el destino del informe.")};
    ErrorInforme error = dibujarSeguido(p, dispositivo, false);
    if (!p.end() && !error.hay()) error = {errinf::SalidaNoDisponible, QStringLiteral("No se pudo terminar el informe.")};
    return error;
}

ErrorInforme Informe::dibujarSeguido(QPainter& p, QPagedPaintDevice& dispositivo, bool paginaNueva) {
    Datos& d = *d_;
    if (const ErrorInforme e = d.verificarCodigos(dispositivo.logicalDpiX()); e.hay()) return e;
    d.avisos.clear();
    d.dispositivo = &dispositivo;
    if (paginaNueva) {
        dispositivo.setPageLayout(d.plantilla.diseno());
        if (!dispositivo.newPage())
            return {errinf::SalidaNoDisponible, QStringLiteral("No se pudo empezar la primera página del informe.")};
    }
    const int resolucion = dispositivo.logicalDpiX();
    d.unidades = resolucion / 25.4;
    p.save();
    // El origen en la esquina del papel, aunque el dispositivo lo ponga en su margen.
    const QRect util = dispositivo.pageLayout().paintRectPixels(resolucion);
    p.resetTransform();
    p.translate(-util.topLeft());
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (int n = d.primera; n <= d.ultima; ++n) {
        if (n > d.primera && !dispositivo.newPage()) {
            p.restore();
            return {errinf::SalidaNoDisponible, QStringLiteral("No se pudo empezar la página %1 del informe.").arg(n)};
        }
        d.paginaActual = n;
        d.dibujarPagina(p, d.paginas[n - 1]);
    }
    p.restore();
    d.dispositivo = nullptr;
    return {};
}

ErrorInforme escribirPDF(const std::vector<Informe*>& informes, const QString& archivo, const QString& titulo) {
    if (informes.empty())
        return {errinf::SalidaNoDisponible, QStringLiteral("No hay nada que imprimir en «%1».").arg(QDir::toNativeSeparators(archivo))};
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        return {errinf::SalidaNoDisponible, QStringLiteral("No se puede escribir el archivo «%1»: %2")
                                                .arg(QDir::toNativeSeparators(archivo), salida.errorString())};
    ErrorInforme error;
    {
        QPdfWriter pdf(&salida);
        pdf.setResolution(1200);
        pdf.setTitle(titulo.isEmpty() ? informes.front()->plantilla().titulo : titulo);
        pdf.setCreator(QStringLiteral("RVX-Varno"));
        pdf.setPageLayout(informes.front()->diseno());
        QPainter p;
        if (!p.begin(&pdf)) {
            error = {errinf::SalidaNoDisponible, QStringLiteral("No se puede dibujar en el destino del informe.")};
        } else {
            for (std::size_t i = 0; i < informes.size() && !error.hay(); ++i) error = informes[i]->dibujarSeguido(p, pdf, i > 0);
            if (!p.end() && !error.hay()) error = {errinf::SalidaNoDisponible, QStringLiteral("No se pudo terminar el informe.")};
        }
    }
    if (error.hay()) {
        salida.cancelWriting();
        return error;
    }
    if (!salida.commit())
        return {errinf::SalidaNoDisponible, QStringLiteral("No se pudo guardar el archivo «%1»: %2")
                                                .arg(QDir::toNativeSeparators(archivo), salida.errorString())};
    return {};
}

ErrorInforme imprimirPDF(BaseDatos& bd, const TrabajoInforme& trabajo, const QString& archivo, QStringList* avisos) {
    ErrorInforme error;
    const auto informe = Informe::preparar(bd, trabajo, error);
    if (!informe) return error;
    error = escribirPDF({informe.get()}, archivo);
    if (avisos) *avisos = informe->avisos();
    return error;
}

}  // namespace rvx
