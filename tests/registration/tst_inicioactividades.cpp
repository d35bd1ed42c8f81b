// Reglas del formulario 2263 de inicio de actividades: controles en su orden, grabación entera o nada,
// el texto del PDF417 comparado con uno armado aparte campo por campo, y lo impreso leído de vuelta
// del PDF (pdftotext, pdftoppm + ZXingReader), también desde afuera con el ejecutable.
#include <QDir>
#include <QFile>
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
#include "registration/inicioactividades.h"

using namespace rvx;
using namespace rvx::inscripcion;

namespace {

constexpr qint64 kCuit = 20123456786;
// At most the first ten are used, by ejemplo(10, …).
const QList<qint64> kCodigos{110010, 110020, 110030, 110040, 110050, 110060, 110070, 110080, 110090, 110100, 110110};

using prueba::correr;
using prueba::pdf417;
using prueba::textoPDF;

// ---- El contribuyente de las pruebas, escrito directo en la base (no con las reglas que se prueban) ----

void cargarContribuyente(BaseDatos& b, qint64 calle = 20) {
    // Written straight into [8264Con] with every legal-address field filled, so each has a value
    // in esperado. calle replaces the street code, which is 20 unless given.
    b.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont, cRazSoc, nCodCalle, cNomCalle, cBarrioDom, nNroDom, "
                              "cPisoDom, cDeptoDom, cEstPostal, cTel, nCodLoc) VALUES (?, 'D', 'PANADERÍA LA ESPIGA S.R.L.', ?, "
                              "'Belgrano', 'Centro', 455, '2', 'A', '5500', '4231234', 5001)"),
               {double(kCuit), double(calle)});
}

// Partner i: odd i gets 20111111112 and even i 27222222228. For example, socio(2) is SOCIO NÚMERO
// 2, 27222222228, Gerente, Calle 2 nº 200.
Socio socio(int i) {
    return {QStringLiteral("SOCIO NÚMERO %1").arg(i), i % 2 ? 20111111112 : 27222222228, QStringLiteral("Gerente"),
            QStringLiteral("Calle %1 nº %2").arg(i).arg(100 * i)};
}

// A complete record that passes every check; controlesEnSuOrden breaks one field at a time from
// it. actividades and socios set how many of the first codes and partner slots are filled.
InicioActividades ejemplo(int actividades = 2, int socios = 2) {
    InicioActividades d;
    d.cuit = kCuit;
    d.inicio = QDate(2024, 3, 1);
    d.real.codigoCalle = 0;
    d.real.nombreCalle = QStringLiteral("San Martín");
    d.real.barrio = QStringLiteral("Sur");
    d.real.numero = 1200;
    d.real.estacionPostal = QStringLiteral("5501");
    d.real.telefono = QStringLiteral("155123456");
    d.real.codigoLocalidad = 5001;
    d.formaJuridica = 7;
    d.locales = 2;
    d.contrato = QDate(2024, 1, 10);
    d.duracion = 99;
    d.cierreEjercicio = 3112;
    d.inscripcionRegistro = QDate(2024, 2, 1);
    d.numeroRegistro = QStringLiteral("1234-B");
    d.localidadRegistro = 5001;
    d.empleados = 12;
    d.contabilidad = true;
    d.lugarContabilidad = QStringLiteral("Estudio Pérez");
    d.tipoDocumento = 1;
    d.documento = 23456789;
    d.cuentaCorriente = 1234567;
    d.tipoIva = 1;
    d.inscripcion = 7654321;
    // The alícuota is 1.5 plus one eighth per activity: 1.5, 1.625, 1.75, 1.875 and so on.
    for (int i = 0; i < actividades; ++i) d.actividades.append({kCodigos[i], QString(), 1.5 + i * 0.125});
    d.impuestos = {1, 2};
    // Partners go in slots 0 to socios-1 and are socio(1) to socio(socios).
    for (int i = 0; i < socios; ++i) d.socios[std::size_t(i)] = socio(i + 1);
    return d;
}

const auto t = prueba::ancho;
const auto n = prueba::ceros;

// El texto del PDF417 de ejemplo(actividades, socios) armado a mano, sin las reglas del programa.
QString esperado(int actividades, int socios) {
    QString s = QStringLiteral("101") + n(kCuit, 11) + QStringLiteral("20240301") + t(QStringLiteral("PANADERÍA LA ESPIGA S.R.L."), 30) +
                QStringLiteral("1") + n(23456789, 8) + QStringLiteral("1") + n(1234567, 7);
    s += n(20, 4) + t(QStringLiteral("Belgrano"), 22) + t(QStringLiteral("Centro"), 15) + n(455, 5) + t(QStringLiteral("2"), 2) +
         t(QStringLiteral("A"), 3) + t(QStringLiteral("5500"), 6) + t(QStringLiteral("4231234"), 15) + n(5001, 5);
    s += n(0, 4) + t(QStringLiteral("San Martín"), 22) + t(QStringLiteral("Sur"), 15) + n(1200, 5) + t(QString(), 2) + t(QString(), 3) +
         t(QStringLiteral("5501"), 6) + t(QStringLiteral("155123456"), 15) + n(5001, 5);
    // 07 legal form, 002 locals, contract 2024-01-10, 099 years, closing 3112, then registry
    // 2024-02-01 with its number and locality.
    s += QStringLiteral("07") + QStringLiteral("002") + QStringLiteral("20240110") + QStringLiteral("099") + QStringLiteral("3112") +
         QStringLiteral("20240201") + t(QStringLiteral("1234-B"), 15) + n(5001, 5);
    // Taxes {1, 2} appear as 0102, followed by zeros up to twenty characters.
    s += QStringLiteral("0102") + QString(16, QLatin1Char('0'));
    // Twelve employees in four digits, 1 for keeping books, then the place where they are kept.
    s += QStringLiteral("0012") + QStringLiteral("1") + t(QStringLiteral("Estudio Pérez"), 25);
    // Alícuotas 1,50; 1,625 → 163 (la mitad hacia arriba); 1,75...
    const int cientos[] = {150, 163, 175, 188, 200, 213, 225, 238, 250, 263};
    // An empty activity slot is twelve zeros: six for the code and six for the alícuota.
    for (int i = 0; i < 10; ++i) s += i < actividades ? n(kCodigos[i], 6) + n(cientos[i], 6) : QString(12, QLatin1Char('0'));
    for (int i = 1; i <= socios; ++i) {
        const Socio x = socio(i);
        s += t(x.nombre, 30) + n(x.cuit, 11) + t(x.funcion, 15) + t(x.domicilio, 35);
    }
    // An empty partner slot is 30 spaces for the name, 11 zeros for the C.U.I.T. and 50 spaces for
    // role and address together (15 + 35).
    for (int i = socios; i < kSocios; ++i) s += QString(30, QLatin1Char(' ')) + QString(11, QLatin1Char('0')) + QString(50, QLatin1Char(' '));
    s += n(7654321, 7);
    return s;
}

}  // namespace

// Checks and saving are called directly, outside any window; init gives each test its own working
// database and the taxpayer row.
class TstInicioActividades : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    std::unique_ptr<GrabadorMensajes> mensajes_;

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        // Las plantillas de reports/ tal como salen del armado (también para el ejecutable).
        qputenv("RVX_APLICACION", QByteArrayLiteral(RVX_DIR_APLICACION));
        mensajes_ = std::make_unique<GrabadorMensajes>();
        cargarContribuyente(bd());
    }
    void cleanup() {
        mensajes_.reset();
        entorno_.reset();
    }

    void controlesEnSuOrden_data();
    void controlesEnSuOrden();
    void grabaTodoYLoLeeIgual();
    void grabacionFallidaNoDejaNada();
    void textoPDF417_data();
    void textoPDF417();
    void rechazosDeImpresion();
    void formularioImpreso();
    void ordenDesdeAfuera();
};

// Each row names a broken case, the messages validarInicio must return in order, and the field and
// tab of the last one. The enum values are stored as int for QTest.
void TstInicioActividades::controlesEnSuOrden_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<int>("campo");
    QTest::addColumn<int>("pestana");
    const auto fila = [](const char* nombre, int caso, QStringList textos, CampoInicio c, PestanaInicio p) {
        QTest::newRow(nombre) << caso << textos << int(c) << int(p);
    };
    fila("sin contribuyente", 0, {QStringLiteral("Contribuyente no seleccionado.")}, CampoInicio::Cuit, PestanaInicio::Ninguna);
    fila("sin fecha de inicio", 1, {QStringLiteral("Falta fecha de inicio de actividades.")}, CampoInicio::Inicio, PestanaInicio::Ninguna);
    fila("calle en blanco", 2, {QStringLiteral("Falta nombre de la calle.")}, CampoInicio::NombreCalle, PestanaInicio::Domicilio);
    fila("sin actividades", 3, {QStringLiteral("Falta ingresar alguna actividad.")}, CampoInicio::PrimeraActividad,
         PestanaInicio::Actividades);
    fila("sin localidad", 4, {QStringLiteral("Falta Código de la Localidad.")}, CampoInicio::Localidad, PestanaInicio::Domicilio);
    fila("sin locales", 5, {QStringLiteral("Falta cantidad de locales.")}, CampoInicio::Locales, PestanaInicio::FormaJuridica);
    fila("contabilidad sin lugar", 6, {QStringLiteral("Falta lugar donde lleva la contabilidad.")}, CampoInicio::LugarContabilidad,
         PestanaInicio::Actividades);
    fila("sin impuestos", 7, {QStringLiteral("Impuesto(s) no seleccionado(s).")}, CampoInicio::Impuestos, PestanaInicio::FormaJuridica);
    fila("salud pública sin empleados", 8, {QStringLiteral("Cantidad de empleados debe ser mayor que cero.")}, CampoInicio::Empleados,
         PestanaInicio::FormaJuridica);
    fila("unipersonal sin documento", 9, {QStringLiteral("Falta número de documento.")}, CampoInicio::Documento, PestanaInicio::Ninguna);
    fila("contrato posterior y registro posterior", 10,
         {QStringLiteral("Fecha de contrato social debe ser anterior\na la fecha de inicio de actividad."),
          QStringLiteral("Fecha de Inscripción en el Registro Público debe ser anterior\na la fecha de inicio de actividad.")},
         CampoInicio::InscripcionRegistro, PestanaInicio::FormaJuridica);
    fila("registro un día después", 11,
         {QStringLiteral("Fecha de Inscripción en el Registro Público debe ser anterior\na la fecha de inicio de actividad.")},
         CampoInicio::InscripcionRegistro, PestanaInicio::FormaJuridica);
    fila("registro el mismo día sin número", 12, {QStringLiteral("Falta Número de Inscripción en el Registro Público.")},
         CampoInicio::NumeroRegistro, PestanaInicio::FormaJuridica);
    fila("registro sin localidad", 13, {QStringLiteral("Falta localidad del Registro Público.")}, CampoInicio::LocalidadRegistro,
         PestanaInicio::FormaJuridica);
    fila("socio con solo el nombre", 14, {QStringLiteral("Socio con datos incompletos.")}, CampoInicio::Socio, PestanaInicio::Socios);
    fila("todo en orden", 15, QStringList(), CampoInicio::Cuit, PestanaInicio::Ninguna);
}

// Each case breaks ejemplo() in one or two places; cases 1, 3 and 10 break two to show which
// message wins. In cases 1 and 3 only the first is reported. In case 10 both date messages come
// out, and the last one points at the registry date.
void TstInicioActividades::controlesEnSuOrden() {
    QFETCH(int, caso);
    QFETCH(QStringList, textos);
    QFETCH(int, campo);
    QFETCH(int, pestana);
    InicioActividades d = ejemplo();
    switch (caso) {
    case 0: d.cuit = Cuit(); break;
    case 1: d.inicio = QDate(); d.real.nombreCalle.clear(); break;  // el primero que falla es el que se avisa
    // A name made only of blanks counts as missing.
    case 2: d.real.nombreCalle = QStringLiteral("   "); break;
    case 3: d.actividades.clear(); d.real.codigoLocalidad = 0; break;
    case 4: d.real.codigoLocalidad = 0; break;
    case 5: d.locales = 0; break;
    case 6: d.lugarContabilidad.clear(); break;
    case 7: d.impuestos.clear(); break;
    case 8: d.empleados = 0; break;
    // Unipersonal with no document.
    case 9: d.formaJuridica = kUnipersonal; d.documento.reset(); break;
    case 10: d.contrato = QDate(2024, 3, 2); d.inscripcionRegistro = QDate(2024, 3, 2); break;
    case 11: d.inscripcionRegistro = QDate(2024, 3, 2); break;
    // A registry date on the start day itself is accepted, while case 11 shows that one day later
    // is not, so the missing number is what gets reported.
    case 12: d.inscripcionRegistro = d.inicio; d.numeroRegistro.clear(); break;
    case 13: d.localidadRegistro = 0; break;
    // Slot index 2 holds a name and nothing else; the failure reports socio 2.
    case 14: d.socios[2] = Socio{QStringLiteral("SOLO EL NOMBRE"), 0, QString(), QString()}; break;
    default: break;
    }
    const auto fallas = validarInicio(d);
    QStringList leidos;
    for (const FallaInicio& f : fallas) leidos << f.texto;
    QCOMPARE(leidos, textos);
    // With no failures, the field and tab columns are not checked.
    if (fallas.isEmpty()) return;
    QCOMPARE(int(fallas.last().campo), campo);
    QCOMPARE(int(fallas.last().pestana), pestana);
    if (caso == 14) QCOMPARE(fallas.last().socio, 2);
    // Los dos avisos de la calle y de las actividades no llevan ícono y salen con el título del programa.
    if (caso == 2 || caso == 3) QVERIFY(fallas.last().titulo.isEmpty());
}

// Lo grabado se lee igual; los socios de los renglones 1 y 3 quedan con nSocio 1 y 3; la fila de
// InicioActiv se reemplaza entera (la fecha de cese que había se pierde); comillas y fragmentos de
// SQL quedan tal como se escribieron.
void TstInicioActividades::grabaTodoYLoLeeIgual() {
    // An older row with a cese date; grabarInicio must replace it, leaving fCese NULL.
    bd().ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCuit, fCese) VALUES (?, '2023-05-05')"), {double(kCuit)});
    InicioActividades d = ejemplo(3, 0);
    d.socios[0] = socio(1);
    d.socios[2] = socio(3);
    // Quotes and text shaped like SQL are stored and read back exactly as written.
    d.socios[2].nombre = QStringLiteral("O'BRIEN'); DROP TABLE x;--");
    d.real.nombreCalle = QStringLiteral("Av. \"Libertador\" '");
    QVERIFY(grabarInicio(bd(), d));

    QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM InicioActiv WHERE fCese IS NULL AND nCuit = ?"), {double(kCuit)}).toInt(), 1);
    QCOMPARE(bd().escalar(QStringLiteral("SELECT cCierreEjer FROM InicioActiv")).toInt(), 3112);
    QCOMPARE(bd().escalar(QStringLiteral("SELECT nCtaCte FROM InicioActiv")).toLongLong(), 1234567);
    const auto socios = bd().filas(QStringLiteral("SELECT nSocio, cAyNSoc FROM ContSocio WHERE nCuit = ? ORDER BY nSocio"), {double(kCuit)});
    QCOMPARE(socios.size(), 2);
    QCOMPARE(socios[0].value(0).toInt(), 1);
    QCOMPARE(socios[1].value(0).toInt(), 3);
    QCOMPARE(socios[1].value(1).toString(), d.socios[2].nombre);
    // nRubro comes back as a real, hence 1.0, and the rows are numbered 1 to 3 in order.
    QCOMPARE(bd().escalar(QStringLiteral("SELECT group_concat(nRubro || ':' || CAST(nCodRubro AS INTEGER)) FROM "
                                         "(SELECT * FROM [8264Det] ORDER BY nRubro)")).toString(),
             QStringLiteral("1.0:110010,2.0:110020,3.0:110030"));

    // leerInicio returns the record together with hayFila and the taxpayer's name; the empty slot
    // 1 stays empty.
    const auto leido = leerInicio(bd(), kCuit);
    QVERIFY(leido && leido->hayFila);
    QCOMPARE(leido->razonSocial, QStringLiteral("PANADERÍA LA ESPIGA S.R.L."));
    const InicioActividades& l = leido->datos;
    QCOMPARE(l.real.nombreCalle, d.real.nombreCalle);
    QCOMPARE(l.inicio, d.inicio);
    QCOMPARE(l.cierreEjercicio, 3112);
    QCOMPARE(l.inscripcion, d.inscripcion);
    QCOMPARE(l.impuestos, d.impuestos);
    QCOMPARE(l.socios[2].nombre, d.socios[2].nombre);
    QVERIFY(l.socios[1].vacio());
    QCOMPARE(l.actividades.size(), 3);

    // Un contribuyente de otro tipo no es de este formulario.
    bd().ejecutar(QStringLiteral("UPDATE [8264Con] SET cTipoCont = 'I'"));
    QVERIFY(!leerInicio(bd(), kCuit));
}

// Un paso que falla a mitad de camino (la tabla de socios no existe) deshace los anteriores.
void TstInicioActividades::grabacionFallidaNoDejaNada() {
    // The first save has 2 activities and 1 partner.
    QVERIFY(grabarInicio(bd(), ejemplo(2, 1)));
    // With the partner table renamed, the partner step of the next save fails after the earlier
    // steps have run.
    bd().ejecutar(QStringLiteral("ALTER TABLE ContSocio RENAME TO ContSocioAparte"));
    // The error dialog is answered in advance.
    mensajes_->responder(Aceptar);
    // The failed save of 5 activities leaves the earlier 2 rows and the single InicioActiv row,
    // and the error title names the failing step.
    QVERIFY(!grabarInicio(bd(), ejemplo(5, 1)));
    QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Det] WHERE nCuit = ?"), {double(kCuit)}).toInt(), 2);
    QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM InicioActiv WHERE nCuit = ?"), {double(kCuit)}).toInt(), 1);
    QVERIFY(!mensajes_->mostrados.isEmpty());
    QCOMPARE(mensajes_->mostrados.last().titulo, QStringLiteral("Iniciación de Actividades (GrabarContSocio)"));
}

void TstInicioActividades::textoPDF417_data() {
    QTest::addColumn<int>("actividades");
    QTest::addColumn<int>("socios");
    QTest::newRow("una actividad, sin socios") << 1 << 0;
    QTest::newRow("dos actividades, dos socios") << 2 << 2;
    QTest::newRow("diez actividades, cinco socios") << 10 << 5;
}

void TstInicioActividades::textoPDF417() {
    QFETCH(int, actividades);
    QFETCH(int, socios);
    QVERIFY(grabarInicio(bd(), ejemplo(actividades, socios)));
    // datosPDF2263 builds the code text from what was just saved.
    const auto datos = datosPDF2263(bd(), kCuit);
    QVERIFY(datos);
    QCOMPARE(datos->size(), kLargoPDF2263);
    QCOMPARE(*datos, esperado(actividades, socios));
}

// Sin actividades no hay código; una calle de cinco cifras no se corta: se avisa y no se imprime.
void TstInicioActividades::rechazosDeImpresion() {
    // One activity is saved and then its detail rows are deleted. No code can be built, no copy is
    // printed, and the message says so.
    InicioActividades d = ejemplo(1, 0);
    QVERIFY(grabarInicio(bd(), d));
    const QString pdf = entorno_->ruta(QStringLiteral("no.pdf"));
    {
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Det]"));
        SalidaPDF salida(pdf, false);
        QVERIFY(!imprimirInicio(bd(), kCuit, salida));
        QCOMPARE(salida.copias(), 0);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Imposible generar código PDF."));
    }
    // Saving again restores the activity. Then the street code gets five digits, which do not fit
    // the four the code gives it.
    QVERIFY(grabarInicio(bd(), d));
    bd().ejecutar(QStringLiteral("UPDATE [8264Con] SET nCodCalle = 12345"));
    SalidaPDF salida(pdf, false);
    QVERIFY(!imprimirInicio(bd(), kCuit, salida));
    QCOMPARE(salida.copias(), 0);
    QVERIFY(mensajes_->textos().last().startsWith(QStringLiteral("El código de calle 12345 no cabe")));
}

// Lo impreso se lee de vuelta: los datos en el texto y el PDF417 con los 903 bytes esperados.
void TstInicioActividades::formularioImpreso() {
    // The largest case, ten activities and five partners, printed to PDF and read back.
    REQUIERE_LECTORES();
    QVERIFY(grabarInicio(bd(), ejemplo(10, 5)));
    const QString pdf = entorno_->ruta(QStringLiteral("2263.pdf"));
    SalidaPDF salida(pdf, false);
    // On failure, the recorded messages joined by newlines are the failure text.
    QVERIFY2(imprimirInicio(bd(), kCuit, salida), qPrintable(mensajes_->textos().join(QLatin1Char('\n'))));
    const ErrorInforme e = salida.terminar();
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    const QString texto = textoPDF(pdf);
    // The C.U.I.T. is printed with dashes, the account and inscription numbers with a slash before
    // the last digit, and the closing as 31/dic. Activity and tax names come from the database,
    // not from ejemplo.
    for (const QString& s : {QStringLiteral("20-12345678-6"), QStringLiteral("PANADERÍA LA ESPIGA S.R.L."), QStringLiteral("01/03/2024"),
                             QStringLiteral("123456/7"), QStringLiteral("765432/1"), QStringLiteral("31/dic"),
                             QStringLiteral("7 - Responsabilidad Limitada"), QStringLiteral("Responsable Inscripto"),
                             QStringLiteral("Cultivo de vid para vinificar"), QStringLiteral("SOCIO NÚMERO 5"), QStringLiteral("27-22222222-8"),
                             QStringLiteral("Fondo para la Salud Pública"), QStringLiteral("Estudio Pérez")})
        QVERIFY2(texto.contains(s), qPrintable(s));
    QCOMPARE(pdf417(pdf), TextoAnsi(esperado(10, 5)));
}

// Desde afuera: una base hecha con "nueva-base", con filas escritas por SQL, y el ejecutable.
void TstInicioActividades::ordenDesdeAfuera() {
    // Runs the executable as a separate process. It creates a new base in its own folder, rows are
    // written there by plain SQL, and the executable prints from them.
    REQUIERE_LECTORES();
    const QString carpeta = entorno_->ruta(QStringLiteral("afuera"));
    QDir().mkpath(carpeta);
    int codigo = -1;
    const QByteArray nueva = correr(QStringLiteral(RVX_EJECUTABLE), {QStringLiteral("nueva-base"), QStringLiteral("--carpeta"), carpeta}, &codigo);
    // A non-zero exit fails with the process output as the message.
    QVERIFY2(codigo == 0, nueva.constData());
    {
        // The handle b ends with these braces, before the executable runs against the same file.
        auto b = prueba::Entorno::abrir(QDir(carpeta).filePath(QStringLiteral("RVX-VARNO.mdb")));
        cargarContribuyente(*b);
        b->ejecutar(QStringLiteral(
            "INSERT INTO InicioActiv (nCuit, fInicioAct, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
            "cEstPostalR, cTelR, nCodLocR, nForJuridica, nQLocales, fContSocial, nAnoDura, cCierreEjer, fInscRegCom, cInscRegCom, "
            "nLocaRegCom, nQEmpl, LContab, cLugConta, nTipoDocum, nDocum, nCtaCte, nTipoIva, nInscripcion) VALUES "
            "(20123456786, '2024-03-01', 0, 'San Martín', 'Sur', 1200, '', '', '5501', '155123456', 5001, 7, 2, '2024-01-10', 99, "
            "3112, '2024-02-01', '1234-B', 5001, 12, 1, 'Estudio Pérez', 1, 23456789, 1234567, 1, 7654321)"));
        // The second alícuota is stored as 1.63, not 1.625. Either way it becomes 163, so
        // esperado(2, 1) still matches.
        b->ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES "
                                   "(20123456786, 1, 110010, 1.5), (20123456786, 2, 110020, 1.63)"));
        b->ejecutar(QStringLiteral("INSERT INTO ContribImpuesto (nCuit, nImpuesto) VALUES (20123456786, 1), (20123456786, 2)"));
        // One partner in slot 1, matching socio(1).
        b->ejecutar(QStringLiteral("INSERT INTO ContSocio (nCuit, nSocio, cAyNSoc, nCuitSoc, cFuncSoc, cDomiSoc) VALUES "
                                   "(20123456786, 1, 'SOCIO NÚMERO 1', 20111111112, 'Gerente', 'Calle 1 nº 100')"));
    }
    const QString pdf = entorno_->ruta(QStringLiteral("afuera.pdf"));
    // The C.U.I.T. is passed with dashes; on success the output names the PDF.
    const QByteArray salida = correr(QStringLiteral(RVX_EJECUTABLE),
                                     {QStringLiteral("imprimir"), QStringLiteral("inicio-actividades"), QStringLiteral("--carpeta"), carpeta,
                                      QStringLiteral("--cuit"), QStringLiteral("20-12345678-6"), QStringLiteral("--pdf"), pdf},
                                     &codigo);
    QVERIFY2(codigo == 0, salida.constData());
    QVERIFY(salida.contains("PDF: "));
    QCOMPARE(pdf417(pdf), TextoAnsi(esperado(2, 1)));

    // Un C.U.I.T. que no está: rechazado con el mensaje de la ventana y sin PDF.
    const QString otro = entorno_->ruta(QStringLiteral("otro.pdf"));
    // An unknown C.U.I.T. gives exit code 1, the not-found message in the output and no PDF file.
    const QByteArray rechazo = correr(QStringLiteral(RVX_EJECUTABLE),
                                      {QStringLiteral("imprimir"), QStringLiteral("inicio-actividades"), QStringLiteral("--carpeta"),
                                       carpeta, QStringLiteral("--cuit"), QStringLiteral("20222222223"), QStringLiteral("--pdf"), otro},
                                      &codigo);
    QCOMPARE(codigo, 1);
    QVERIFY2(rechazo.contains("Contribuyente no encontrado."), rechazo.constData());
    QVERIFY(!QFile::exists(otro));
}

QTEST_MAIN(TstInicioActividades)
#include "tst_inicioactividades.moc"
