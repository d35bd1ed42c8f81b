// Code 128 y PDF417: el texto de fuente, las barras que se dibujan de él y la imagen PDF417 guardada,
// leídos con un lector real de códigos.
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "apoyo/entorno.h"
#include "common/codigos.h"
#include "core/basedatos.h"
#include "core/mensajes.h"

using namespace rvx;

namespace {

QString lector() { return QStandardPaths::findExecutable(QStringLiteral("ZXingReader")); }

#define REQUIERE_LECTOR()                                                                                   \
    if (lector().isEmpty())                                                                                 \
        QSKIP("falta ZXingReader (paquete zxing-cpp-tools): sin él no se puede leer lo que se dibuja")

// Lo que lee el lector en la imagen, byte por byte.
QByteArray leer(const QString& archivo, const QString& formato) {
    QProcess p;
    p.start(lector(), {QStringLiteral("-noscale"), QStringLiteral("-format"), formato, QStringLiteral("-bytes"), archivo});
    if (!p.waitForFinished(60000)) return QByteArrayLiteral("<el lector no terminó>");
    return p.readAllStandardOutput();
}

// Dibuja las barras con 3 píxeles por módulo y 10 módulos en blanco a cada lado.
QImage dibujarCode128(const QList<int>& anchos) {
    constexpr int kPx = 3, kSilencio = 10;
    int modulos = 0;
    for (const int a : anchos) modulos += a;
    QImage img((modulos + 2 * kSilencio) * kPx, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    int x = kSilencio;
    for (int i = 0; i < anchos.size(); ++i) {
        if (i % 2 == 0) p.fillRect(x * kPx, 10, anchos[i] * kPx, img.height() - 20, Qt::black);
        x += anchos[i];
    }
    return img;
}

// Varios símbolos, uno debajo del otro con blanco entre ellos, para leerlos de una vez.
QImage apilarCode128(const QList<QList<int>>& simbolos) {
    constexpr int kPx = 2, kSilencio = 10, kAlto = 50, kSeparacion = 40;
    int modulos = 0;
    for (const auto& anchos : simbolos) {
        int m = 0;
        for (const int a : anchos) m += a;
        modulos = qMax(modulos, m);
    }
    QImage img((modulos + 2 * kSilencio) * kPx, int(simbolos.size()) * (kAlto + kSeparacion) + kSeparacion,
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int s = 0; s < simbolos.size(); ++s) {
        int x = kSilencio;
        const int y = kSeparacion + s * (kAlto + kSeparacion);
        for (int i = 0; i < simbolos[s].size(); ++i) {
            if (i % 2 == 0) p.fillRect(x * kPx, y, simbolos[s][i] * kPx, kAlto, Qt::black);
            x += simbolos[s][i];
        }
    }
    return img;
}

// Los textos de todos los Code 128 de una imagen, uno por símbolo.
QStringList leerVarios(const QString& archivo) {
    QProcess p;
    p.start(lector(), {QStringLiteral("-noscale"), QStringLiteral("-format"), QStringLiteral("Code128"), QStringLiteral("-1"), archivo});
    if (!p.waitForFinished(60000)) return {QStringLiteral("<el lector no terminó>")};
    QStringList r;
    static const QRegularExpression renglon(QStringLiteral("Code128 \"([^\"]*)\"$"));
    for (const QString& l : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto m = renglon.match(l);
        r << (m.hasMatch() ? m.captured(1) : l);
    }
    return r;
}

constexpr int kParesVolante = 20;  // los 40 dígitos de un volante

int control(const QList<int>& pares) {
    int suma = 105;
    for (int i = 0; i < pares.size(); ++i) suma += (i + 1) * pares[i];
    return suma % 103;
}

QString digitosDe(const QList<int>& pares) {
    QString r;
    for (const int v : pares) r += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    return r;
}

// Cambia los dos pares indicados hasta que el control sea c (siempre se puede: los pesos no son
// múltiplos de 103).
void forzarControl(QList<int>& pares, int c, int i, int j) {
    for (int a = 0; a < 100; ++a)
        for (int b = 0; b < 100; ++b) {
            pares[i] = a;
            pares[j] = b;
            if (control(pares) == c) return;
        }
}

QList<QList<int>> simbolosDePrueba() {
    QList<QList<int>> r;
    // El símbolo k lleva (k + 37·p) mod 100 en la posición p: cada valor pasa por cada posición.
    for (int k = 0; k < 100; ++k) {
        QList<int> pares;
        for (int p = 0; p < kParesVolante; ++p) pares << (k + 37 * p) % 100;
        r << pares;
    }
    for (int c = 0; c <= 102; ++c) {
        QList<int> pares = r[c % 100];
        forzarControl(pares, c, kParesVolante - 2, kParesVolante - 1);
        r << pares;
    }
    for (int n = 1; n <= kParesVolante; ++n) {
        QList<int> sola(n, 6);
        r << sola;
        QList<int> alPrincipio = r[n];
        QList<int> alFinal = r[n];
        QList<int> alMedio = r[n];
        for (int i = 0; i < n; ++i) {
            alPrincipio[i] = 6;
            alFinal[kParesVolante - 1 - i] = 6;
            if (n < kParesVolante - 1) alMedio[(kParesVolante - n) / 2 + i] = 6;
        }
        r << alPrincipio << alFinal;
        if (n < kParesVolante - 1) r << alMedio;
        // Pegada al control 6: la racha sigue en el carácter de control.
        if (n < kParesVolante - 1) {
            forzarControl(alFinal, 6, 0, 1);
            r << alFinal;
        }
    }
    // Sin repetidos: el lector informa una sola vez un mismo código de una imagen.
    QList<QList<int>> distintos;
    for (const auto& s : std::as_const(r))
        if (!distintos.contains(s)) distintos << s;
    return distintos;
}

QImage conMargen(const QImage& img, int margen) {
    QImage r(img.width() + 2 * margen, img.height() + 2 * margen, QImage::Format_RGB32);
    r.fill(Qt::white);
    QPainter(&r).drawImage(margen, margen, img);
    return r;
}

QString digitosDePares(int desde, int hasta) {
    QString r;
    for (int v = desde; v <= hasta; ++v) r += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    return r;
}

// Texto de 478 caracteres con letras acentuadas, "€" y signos, y sus bytes en la página 1252.
QByteArray cargaAnsi() {
    QByteArray b = QByteArrayLiteral("201201234567862024030") + "20240415" +
                   QByteArrayLiteral("Mu\xF1oz S\xE1"
                                     "enz & C\xED"
                                     "a. \"El \xD1"
                                     "and\xFA\" (\x80"
                                     " 5,5%) \xBFs\xED? \xFC\xE7\xE0\xE8;/:*#@+=<>[]{}|~\\_-");
    for (int i = 0; b.size() < 478; ++i) b += i % 7 == 3 ? ' ' : char('0' + (i * 7) % 10);
    return b;
}

QString cargaTexto() {
    QString t = QString::fromLatin1(cargaAnsi());
    t.replace(QChar(0x80), QChar(0x20AC));
    return t;
}

}  // namespace

class TstCodigos : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString archivo(const QString& nombre) const { return dir.filePath(nombre); }

private slots:
    void codigoBarras128_data() {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("impar se completa") << "123" << QStringLiteral("}-?k~");
        // 06 es el apóstrofe, que sale duplicado; el control 8 es ")".
        QTest::newRow("apostrofe") << "06" << QStringLiteral("}'')~");
        QTest::newRow("88, control 90") << "88" << QStringLiteral("}y\u00A1~");
        QTest::newRow("90, control 92") << "90" << QStringLiteral("}\u00A1\u00A3~");
        QTest::newRow("98, control 100") << "98" << QStringLiteral("}\u00A9\u00B0~");
        QTest::newRow("99, control 101") << "99" << QStringLiteral("}\u00AA\u00B1~");
        QTest::newRow("0050, control 102") << "0050" << QStringLiteral("}!S\u00B2~");
        QTest::newRow("vacio") << "" << QString();
        QTest::newRow("letra") << "12a4" << QString();
        QTest::newRow("signo") << "-12" << QString();
        QTest::newRow("decimal") << "1.5" << QString();
        QTest::newRow("blanco") << "12 4" << QString();
        QTest::newRow("digitos no latinos") << QStringLiteral("\u0661\u0662") << QString();
    }
    void codigoBarras128() {
        QFETCH(QString, digitos);
        QFETCH(QString, texto);
        QCOMPARE(CodigoBarras128(digitos), texto);
    }

    // Las barras que se dibujan del texto que recibe el informe las lee un lector como los mismos dígitos.
    void barrasSeLeen_data() {
        QTest::addColumn<QString>("digitos");
        QTest::newRow("123") << "123";
        QTest::newRow("39 digitos") << "981201234567862024030000012345678920240";
        QTest::newRow("todos los pares") << digitosDePares(0, 99);
        QTest::newRow("control 100") << "98";
        QTest::newRow("control 101") << "99";
        QTest::newRow("control 102") << "0050";
        QTest::newRow("un 06") << "0612";
        QTest::newRow("dos 06 seguidos") << "0606";
        QTest::newRow("06 al final y en el control") << "1006";
        // Leídos de a dos, los dos apóstrofes de "0606" también cerraban el control: se leía otro volante.
        QTest::newRow("volante de 06-2006") << "301203033561192006060000774921620060731";
    }
    void barrasSeLeen() {
        REQUIERE_LECTOR();
        QFETCH(QString, digitos);
        const QString texto = TextoCode128(digitos);
        QCOMPARE(CodigoBarras128(digitos), DuplicarApostrofes(texto));
        QCOMPARE(LiteralCode128(digitos), QLatin1Char('\'') + CodigoBarras128(digitos) + QLatin1Char('\''));
        const QList<int> anchos = ModulosCode128(texto);
        QVERIFY(!anchos.isEmpty());

        const QString png = archivo(QStringLiteral("code128-%1.png").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QVERIFY(dibujarCode128(anchos).save(png));
        const QString esperado = digitos.size() % 2 ? digitos + QLatin1Char('0') : digitos;
        QCOMPARE(QString::fromLatin1(leer(png, QStringLiteral("Code128"))), esperado);
    }

    // Cada valor de datos 0–99 en cada una de las 20 posiciones de un volante, cada valor de control
    // 0–102 y rachas de 6 de todos los largos (solas, al principio, al final, pegadas a un control 6):
    // los valores salen tal cual del texto con apóstrofes simples y el lector lee los mismos dígitos.
    void cadaValorEnCadaPosicion() {
        REQUIERE_LECTOR();
        const QList<QList<int>> simbolos = simbolosDePrueba();
        QSet<int> controles;
        for (const QList<int>& pares : simbolos) {
            const int c = control(pares);
            controles.insert(c);
            const QList<int> valores = ValoresCode128(TextoCode128(digitosDe(pares)));
            QCOMPARE(valores, (QList<int>{105} + pares + QList<int>{c, 106}));
        }
        QCOMPARE(controles.size(), 103);

        constexpr int kPorImagen = 40;
        for (int desde = 0; desde < simbolos.size(); desde += kPorImagen) {
            QList<QList<int>> anchos;
            QStringList esperados;
            for (int i = desde; i < qMin(desde + kPorImagen, int(simbolos.size())); ++i) {
                esperados << digitosDe(simbolos[i]);
                anchos << ModulosCode128(TextoCode128(esperados.last()));
            }
            const QString png = archivo(QStringLiteral("tabla-%1.png").arg(desde));
            QVERIFY(apilarCode128(anchos).save(png));
            QStringList leidos = leerVarios(png);
            leidos.sort();
            esperados.sort();
            QCOMPARE(leidos, esperados);
        }
    }

    // Con los apóstrofes todavía duplicados el texto no es el que recibe el informe: no da barras
    // (antes podía dar un símbolo válido con otros dígitos).
    void apostrofesDuplicadosNoDanBarras() {
        const QString digitos = QStringLiteral("301203033561192006060000774921620060731");
        QVERIFY(!ModulosCode128(TextoCode128(digitos)).isEmpty());
        QVERIFY(ModulosCode128(CodigoBarras128(digitos)).isEmpty());
        QVERIFY(ValoresCode128(CodigoBarras128(QStringLiteral("06"))).isEmpty());
    }

    void textosAjenosNoDanBarras_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacio") << QString();
        QTest::newRow("sin inicio") << QStringLiteral("-?k~");
        QTest::newRow("sin parada") << QStringLiteral("}-?k");
        QTest::newRow("caracter ajeno") << QStringLiteral("}-\u00E9k~");
        QTest::newRow("solo inicio y parada") << QStringLiteral("}~");
    }
    void textosAjenosNoDanBarras() {
        QFETCH(QString, texto);
        QVERIFY(ModulosCode128(texto).isEmpty());
    }

    void pdf417SeLee() {
        REQUIERE_LECTOR();
        const QString texto = cargaTexto();
        QCOMPARE(texto.size(), 478);
        QVERIFY(CodificarPDF417(texto));
        const QImage img = ImagenPDF417(texto);
        QVERIFY(!img.isNull());
        const QString png = archivo(QStringLiteral("pdf417.png"));
        QVERIFY(conMargen(img, 20).save(png));
        QCOMPARE(leer(png, QStringLiteral("PDF417")), cargaAnsi());
    }

    // Un texto rechazado no deja el anterior como último codificado: no se guarda una imagen vieja, y
    // el rechazo se muestra con su número y su texto en lugar de fallar en silencio.
    void rechazoNoGuardaImagen() {
        prueba::Entorno entorno;
        auto bd = prueba::Entorno::abrir(entorno.copiarEntregada(entorno.ruta(QStringLiteral("datos"))));
        GrabadorMensajes mensajes;
        QVERIFY(CodificarPDF417(QStringLiteral("202")));
        QVERIFY(!CodificarPDF417(QString()));
        QVERIFY(!CodificarPDF417(QString(3000, QLatin1Char('x')) + QString(3000, QChar(0xE9))));
        QVERIFY(ultimoErrorPDF417() != 0);
        QVERIFY(!GenerarImagenPDF(*bd, QStringLiteral("20123456786")));
        QCOMPARE(bd->escalar(QStringLiteral("SELECT COUNT(*) FROM PDF")).toInt(), 0);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY(!ultimaDescripcionPDF417().isEmpty());
        QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("Error %1\n%2\n=> GenerarImagenPDF")
                                                  .arg(ultimoErrorPDF417())
                                                  .arg(ultimaDescripcionPDF417()));
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Ninguno);
    }

    // La tabla se crea si falta y queda con una sola fila: la de la última CUIT y su imagen.
    void imagenGuardadaReemplazaLaAnterior() {
        REQUIERE_LECTOR();
        prueba::Entorno entorno;
        auto bd = prueba::Entorno::abrir(entorno.copiarEntregada(entorno.ruta(QStringLiteral("datos"))));
        bd->ejecutar(QStringLiteral("DROP TABLE PDF"));
        GrabadorMensajes mensajes;

        QVERIFY(CodificarPDF417(QStringLiteral("202201234567862024031")));
        QVERIFY(GenerarImagenPDF(*bd, QStringLiteral("20123456786")));
        // Una fila de más (de una base vieja) con la misma CUIT que viene tampoco queda.
        bd->ejecutar(QStringLiteral("INSERT INTO PDF (nCuit, PDFCode) VALUES (30712345678, X'00')"));
        const QString segundo = QStringLiteral("203307123456782024050000000000000000000012345");
        QVERIFY(CodificarPDF417(segundo));
        QVERIFY(GenerarImagenPDF(*bd, QStringLiteral("30-71234567-8")));

        QVERIFY(mensajes.mostrados.isEmpty());
        const auto filas = bd->filas(QStringLiteral("SELECT nCuit, PDFCode FROM PDF"));
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0][0].toDouble(), 30712345678.0);
        const QString png = archivo(QStringLiteral("guardada.png"));
        QImage guardada;
        QVERIFY(guardada.loadFromData(filas[0][1].toByteArray(), "PNG"));
        QVERIFY(conMargen(guardada, 20).save(png));
        QCOMPARE(leer(png, QStringLiteral("PDF417")), segundo.toLatin1());
    }

    // Un error se muestra con su número, su descripción y la etiqueta, y la tabla queda como estaba.
    void errorSeMuestraYNoCambiaNada() {
        prueba::Entorno entorno;
        auto bd = prueba::Entorno::abrir(entorno.copiarEntregada(entorno.ruta(QStringLiteral("datos"))));
        bd->ejecutar(QStringLiteral("INSERT INTO PDF (nCuit, PDFCode) VALUES (20123456786, X'01'), (30712345678, X'02')"));
        bd->ejecutar(QStringLiteral("CREATE TRIGGER impedir BEFORE UPDATE ON PDF BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"));
        GrabadorMensajes mensajes;
        QVERIFY(CodificarPDF417(QStringLiteral("201")));

        QVERIFY(!GenerarImagenPDF(*bd, QStringLiteral("27111111113"), QStringLiteral("=> ImagenPDF")));
        QVERIFY(!GenerarImagenPDF(*bd, QStringLiteral("no es cuit")));

        QCOMPARE(mensajes.mostrados.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^Error \\d+\\n[^\\n]*bloqueada[^\\n]*\\n=> ImagenPDF$"))
                     .match(mensajes.mostrados[0].texto).hasMatch(),
                 qPrintable(mensajes.mostrados[0].texto));
        QCOMPARE(mensajes.mostrados[1].texto, QStringLiteral("Error 13\nNo coinciden los tipos.\n=> GenerarImagenPDF"));
        for (const auto& m : mensajes.mostrados) {
            QCOMPARE(m.icono, Icono::Ninguno);
            QCOMPARE(m.titulo, kTituloAplicacion);
        }
        QCOMPARE(bd->escalar(QStringLiteral("SELECT group_concat(hex(PDFCode)) FROM (SELECT PDFCode FROM PDF ORDER BY nCuit)"))
                     .toString(),
                 QStringLiteral("01,02"));
    }
};

QTEST_MAIN(TstCodigos)
#include "tst_codigos.moc"
