// Reglas del formulario 2268 de cambio de razón social y/o domicilio: el código de cambio, la grabación
// entera o nada, el texto del PDF417 comparado con uno armado aparte, y lo impreso leído del PDF.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "apoyo/entorno.h"
#include "registration/lectura.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "registration/cambiodomicilio.h"

using namespace rvx;
using namespace rvx::inscripcion;
using domicilio::Domicilio;

namespace {

// Every row written by cargar and every check in this file uses this CUIT.
constexpr qint64 kCuit = 20123456786;
// The stored legal name. Each save passes it as the old name.
const QString kNombre = QStringLiteral("PANADERÍA LA ESPIGA");

using prueba::correr;
using prueba::programa;

// Matches, field by field, the 8264Con row that cargar writes. With no edits, the legal part of
// the change code is therefore 0.
Domicilio legal() {
    Domicilio d;
    d.codigoCalle = 20;
    d.nombreCalle = QStringLiteral("Belgrano");
    d.numero = 455;
    d.barrio = QStringLiteral("Centro");
    d.piso = QStringLiteral("2");
    d.depto = QStringLiteral("A");
    d.estacionPostal = QStringLiteral("5500");
    d.telefono = QStringLiteral("4231234");
    d.codigoLocalidad = 5001;
    return d;
}

// Matches the InicioActiv row that cargar writes, except that the stored row has " " for floor and
// apartment where this has empty strings. The "nada" case still gives "000", so that difference
// does not count as a change.
Domicilio real() {
    Domicilio d;
    d.nombreCalle = QStringLiteral("San Martín");
    d.numero = 1200;
    d.barrio = QStringLiteral("Sur");
    d.telefono = QStringLiteral("155123456");
    d.codigoLocalidad = 5001;
    return d;
}

const auto t = prueba::ancho;
const auto n = prueba::ceros;

}  // namespace

class TstCambioDomicilio : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Besides recording messages, it can be told ahead of time how to answer a question, through
    // responder.
    std::unique_ptr<GrabadorMensajes> mensajes_;

    // El contribuyente con su domicilio legal y, si se pide, el real, escritos por SQL.
    void cargar(bool conReal) {
        const Domicilio l = legal();
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont, cRazSoc, nCodCalle, cNomCalle, cBarrioDom, nNroDom, "
                                     "cPisoDom, cDeptoDom, cEstPostal, cTel, nCodLoc) VALUES (?, 'D', ?, 20, 'Belgrano', 'Centro', 455, "
                                     "'2', 'A', '5500', '4231234', 5001)"),
                      {double(kCuit), kNombre});
        // Without this row, the real address counts as changed and a save has to insert
        // InicioActiv.
        if (conReal)
            bd().ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, "
                                         "cDeptoDomR, cEstPostalR, cTelR, nCodLocR, fInicioAct) VALUES (?, 0, 'San Martín', 'Sur', 1200, ' ', "
                                         "' ', '', '155123456', 5001, '2024-03-01')"),
                          {double(kCuit)});
    }

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        qputenv("RVX_APLICACION", QByteArrayLiteral(RVX_DIR_APLICACION));  // las plantillas del armado
        mensajes_ = std::make_unique<GrabadorMensajes>();
    }
    void cleanup() {
        mensajes_.reset();
        entorno_.reset();
    }

    // El código de cambio: una cifra por parte que cambió.
    void codigoDeCambio_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("codigo");
        // Three digits: name, legal address, real address. A changed part shows its own position
        // number, so a name change is "100" and a real change is "003".
        QTest::newRow("nada") << 0 << "000";
        QTest::newRow("sólo el nombre") << 1 << "100";
        QTest::newRow("sólo el teléfono del domicilio real") << 2 << "003";
        QTest::newRow("el barrio legal") << 3 << "020";
        QTest::newRow("sin fila de domicilio real") << 4 << "003";
        QTest::newRow("el código de calle no cuenta") << 5 << "000";
    }
    void codigoDeCambio() {
        QFETCH(int, caso);
        QFETCH(QString, codigo);
        cargar(caso != 4);
        QString nombre = kNombre;
        Domicilio l = legal(), r = real();
        if (caso == 1) nombre = QStringLiteral("PANADERÍA LA NUEVA ESPIGA");
        if (caso == 2) r.telefono = QStringLiteral("155000000");
        if (caso == 3) l.barrio = QStringLiteral("Norte");
        // Legal street code 0 against the stored 20 is not treated as a change.
        if (caso == 5) l.codigoCalle = 0;
        QCOMPARE(codigoCambio(bd(), kCuit, nombre, l, r), codigo);
        // Grabar da el mismo código y lo deja en la consulta Cambio, con lo nuevo ya guardado.
        QCOMPARE(grabarCambio(bd(), kCuit, kNombre, nombre, l, r).value_or(QString()), codigo);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT TipoCambio FROM Cambio")).toString(), codigo);
        QCOMPARE(codigoCambio(bd(), kCuit, nombre, l, r), QStringLiteral("000"));
    }

    // Lo vacío se guarda como lo leen los formularios; una fila nueva de InicioActiv lleva sólo el
    // domicilio real; un apóstrofo en el nombre queda tal cual.
    void loGrabado() {
        cargar(false);
        Domicilio l = legal();
        // An empty floor is saved as a single space, while an empty phone is saved as an empty
        // string, as the check below shows.
        l.piso.clear();
        l.telefono.clear();
        Domicilio r = real();
        r.barrio.clear();
        // The apostrophe and semicolon must come back unchanged in cRazSoc.
        const QString nombre = QStringLiteral("D'ANGELO Y CÍA; DROP TABLE x");
        QVERIFY(grabarCambio(bd(), kCuit, kNombre, nombre, l, r));
        QCOMPARE(bd().filas(QStringLiteral("SELECT cRazSoc, cPisoDom, cTel FROM [8264Con]"))[0],
                 (QVariantList{nombre, QStringLiteral(" "), QString(QLatin1String(""))}));
        // The inserted row has the real address only. Its empty floor is stored as " ", its empty
        // barrio as "", and it has no start date.
        QCOMPARE(bd().filas(QStringLiteral("SELECT cNomCalleR, cBarrioDomR, cPisoDomR, fInicioAct FROM InicioActiv"))[0],
                 (QVariantList{QStringLiteral("San Martín"), QString(QLatin1String("")), QStringLiteral(" "), QVariant()}));
        const auto leido = leerCambio(bd(), kCuit);
        QVERIFY(leido && leido->real);
        QCOMPARE(leido->razonSocialDirecto, nombre);
    }

    // Una falla a mitad de camino deja todo como estaba.
    void grabacionEnteraONada() {
        cargar(true);
        // Any UPDATE of InicioActiv aborts, so the save fails after it has begun.
        bd().ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON InicioActiv BEGIN SELECT RAISE(ABORT, 'no'); END"));
        // Answers the error message in advance, so the failing save does not wait on a dialog.
        mensajes_->responder(Aceptar);
        QVERIFY(!grabarCambio(bd(), kCuit, kNombre, QStringLiteral("OTRO NOMBRE"), legal(), real()));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con]")).toString(), kNombre);
    }

    void controles_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("domicilio");
        // 0 means the legal address and 1 the real one. Expected texts are exact, trailing space
        // included.
        QTest::newRow("sin nombre") << 0 << "Ingrese Razón Social o Nombre." << 0;
        QTest::newRow("calle real vacía") << 1 << "Ingrese un nombre de calle" << 1;
        QTest::newRow("localidad legal vacía") << 2 << "Ingrese un código de localidad. " << 0;
        QTest::newRow("localidad real 0") << 3 << "El código de localidad no puede ser 0" << 1;
    }
    void controles() {
        QFETCH(int, caso);
        QFETCH(QString, texto);
        QFETCH(int, domicilio);
        DomicilioEscrito l{legal(), true}, r{real(), true};
        QString nombre = kNombre;
        if (caso == 0) nombre = QStringLiteral("  ");
        if (caso == 1) r.datos.nombreCalle.clear();
        // The legal locality counts as not typed, even though its code is 5001.
        if (caso == 2) l.localidadEscrita = false;
        if (caso == 3) r.datos.codigoLocalidad = 0;
        const auto falla = validarCambio(nombre, l, r);
        QVERIFY(falla);
        QCOMPARE(falla->texto, texto);
        QCOMPARE(falla->domicilio, domicilio);
        // Both addresses are unmodified, with localities typed, and the stored name is used, so no
        // failure is returned.
        QVERIFY(!validarCambio(kNombre, {legal(), true}, {real(), true}));
    }

    // 228 caracteres con lo guardado; impreso, el PDF417 leído es ese texto; sin cambios pregunta.
    void impresion() {
        cargar(true);
        const QString nuevo = QStringLiteral("LA ESPIGA S.A.");
        QVERIFY(grabarCambio(bd(), kCuit, kNombre, nuevo, legal(), real()));
        // "103", the CUIT, the old and new names, and then both addresses from the saved rows. The
        // widths add up to 3+11+30+30+4+22+15+5+2+3+6+15+5 = 151 for the header and the legal
        // address, plus 77 for the real one, giving 228.
        const QString esperado = QStringLiteral("103") + n(kCuit, 11) + t(kNombre, 30) + t(nuevo, 30) + n(20, 4) +
                                 t(QStringLiteral("Belgrano"), 22) + t(QStringLiteral("Centro"), 15) + n(455, 5) + t(QStringLiteral("2"), 2) +
                                 t(QStringLiteral("A"), 3) + t(QStringLiteral("5500"), 6) + t(QStringLiteral("4231234"), 15) + n(5001, 5) +
                                 n(0, 4) + t(QStringLiteral("San Martín"), 22) + t(QStringLiteral("Sur"), 15) + n(1200, 5) + t(QStringLiteral(" "), 2) +
                                 t(QStringLiteral(" "), 3) + t(QString(), 6) + t(QStringLiteral("155123456"), 15) + n(5001, 5);
        QCOMPARE(esperado.size(), kLargoPDF2268);
        QCOMPARE(datosPDF2268(bd(), kCuit, kNombre, nuevo).value_or(QString()), esperado);
        // Un nombre que no entra no se corta: no hay código.
        QVERIFY(!datosPDF2268(bd(), kCuit, kNombre, QString(31, QLatin1Char('X'))));

        // Only the printing half below is skipped when the readers are missing. The checks above
        // always run.
        REQUIERE_LECTORES();
        const QString pdf = entorno_->ruta(QStringLiteral("2268.pdf"));
        {
            SalidaPDF salida(pdf, false);
            ErrorInforme e;
            // When printing fails, the report error is turned into text for the failure message.
            QVERIFY2(imprimirCambio(bd(), kCuit, kNombre, nuevo, salida, &e), qPrintable(textoErrorImpresion(e)));
            QVERIFY(!salida.terminar().hay());
        }
        const QString texto = prueba::textoPDF(pdf);
        for (const QString& s : {QStringLiteral("20-12345678-6"), kNombre, nuevo, QStringLiteral("San Martín"), QStringLiteral("Mendoza")})
            QVERIFY2(texto.contains(s), qPrintable(s));
        QCOMPARE(prueba::pdf417(pdf), TextoAnsi(esperado));

        // Grabado otra vez sin cambios: la impresión pregunta, y "No" no imprime.
        QCOMPARE(grabarCambio(bd(), kCuit, nuevo, nuevo, legal(), real()).value_or(QString()), QStringLiteral("000"));
        // Answers No to the "no changes" question, so the print stops before making a copy.
        mensajes_->responder(No);
        SalidaPDF salida(entorno_->ruta(QStringLiteral("no.pdf")), false);
        QVERIFY(!imprimirCambio(bd(), kCuit, nuevo, nuevo, salida));
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("No hubo Cambios.¿Continua? "));
        QCOMPARE(salida.copias(), 0);
    }
};

QTEST_MAIN(TstCambioDomicilio)
#include "tst_cambiodomicilio.moc"
