<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<!-- A control's caption is translated only where the suite's Spanish dictionary
     gives a text; the other captions keep their Portuguese text. Messages and
     status texts are translated in full. -->
<context>
    <name>dtm</name>
    <message>
        <source>Âng. Mínimo</source>
        <translation>Áng. Mínimo</translation>
    </message>
    <message>
        <source>ÁREAS DE EXCLUSAO</source>
        <translation>ÁREAS DE EXCLUCIÓN</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Terminar</translation>
    </message>
    <message>
        <source>Cancelar o Processo</source>
        <translation>Terminar el Proceso</translation>
    </message>
    <message>
        <source>Coordenadas Cadastradas</source>
        <translation>Coordenadas Catastradas</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Cotar Curvas Mestras</source>
        <translation>Cotar Curvas Directoras</translation>
    </message>
    <message>
        <source>Curvas Auxiliares</source>
        <translation>Curvas Intermedias</translation>
    </message>
    <message>
        <source>CURVAS DE NÍVEL</source>
        <translation>CURVAS DE NIVEL</translation>
    </message>
    <message>
        <source>Curvas Mestras</source>
        <translation>Curvas Directoras</translation>
    </message>
    <message>
        <source>Curvas_Auxiliares</source>
        <translation>Curvas_Intermedias</translation>
    </message>
    <message>
        <source>Curvas_Mestras</source>
        <translation>Curvas_Directoras</translation>
    </message>
    <message>
        <source>Deseja cancelar o cálculo das curvas ?</source>
        <translation>Desea terminar el cálculo de las curvas?</translation>
    </message>
    <message>
        <source>Desenhar Triangulação</source>
        <translation>Diseñar triangulación</translation>
    </message>
    <message>
        <source>do Texto</source>
        <translation>del Texto</translation>
    </message>
    <message>
        <source>Eliminar Triangulação nas Bordas</source>
        <translation>Eliminar triangulación en los bordes</translation>
    </message>
    <message>
        <source>Grau de Suavização (1 a 6):</source>
        <translation>Grado de Suavización</translation>
    </message>
    <message>
        <source>Irradiações</source>
        <translation>Radiaciones</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Nivel</translation>
    </message>
    <message>
        <source>Layers de Áreas de Exclusão</source>
        <translation>Niveles de Áreas de Exclusión</translation>
    </message>
    <message>
        <source>Layers de Linha Obrigatória</source>
        <translation>Niveles de Línea Obligatoria</translation>
    </message>
    <message>
        <source>LIMITE DAS CURVAS</source>
        <translation>LIMITE DE LAS CURVAS</translation>
    </message>
    <message>
        <source>LINHAS DE QUEBRA</source>
        <translation>LÍNEA DE QUIEBRA</translation>
    </message>
    <message>
        <source>LINHAS OBRIGATÓRIAS</source>
        <translation>LÍNEAS OBLIGATORIAS</translation>
    </message>
    <message>
        <source>Não Triangular  Cota = 0.00</source>
        <translation>No Triangular Cota = 0.00</translation>
    </message>
    <message>
        <source>Nenhum layer a processar.</source>
        <translation>Ningún nivel a procesar.</translation>
    </message>
    <message>
        <source>Num. Pontos:</source>
        <translation>Núm. Puntos:</translation>
    </message>
    <message>
        <source>Polilinha</source>
        <translation>Polilínea</translation>
    </message>
    <message>
        <source>PROCESSAR</source>
        <translation>PROCESAR</translation>
    </message>
    <message>
        <source>Qtde:</source>
        <translation>Ctd.</translation>
    </message>
    <message>
        <source>Qtde: %s</source>
        <translation>Ctd:%s</translation>
    </message>
    <message>
        <source>Segmentos das Curvas</source>
        <translation>segmentos de las Curvas</translation>
    </message>
    <message>
        <source>Sem Limite</source>
        <translation>Sin Límite</translation>
    </message>
    <message>
        <source>Spline com Pontos de Controle</source>
        <translation>Spline con Puntos de Control</translation>
    </message>
    <message>
        <source>Spline com Pontos de Passagem</source>
        <translation>Spline con Puntos de Pasaje</translation>
    </message>
    <message>
        <source>Tamanho:</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Triangulacao</source>
        <translation>Triangulación</translation>
    </message>
    <message>
        <source>Triangulação</source>
        <translation>Triangulación</translation>
    </message>
    <message>
        <source>Calcular</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>Intervalo</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Curvas 3D</source>
        <translation>Curvas 3D</translation>
    </message>
    <message>
        <source>Escala= 1/</source>
        <translation>Escala= 1/</translation>
    </message>
    <message>
        <source>Escala 1/%s</source>
        <translation>Escala 1/%s</translation>
    </message>
    <message>
        <source>Dist. Máxima:</source>
        <translation>Dist. Máxima:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Poligonal</source>
        <translation>Poligonal</translation>
    </message>
    <message>
        <source>Arquivos XYZ do Lundero</source>
        <translation>Arquivos XYZ do Lundero</translation>
    </message>
    <message>
        <source>Arquivo de Modelo Digital do Terreno (*.mdt)</source>
        <translation>Arquivo de Modelo Digital do Terreno (*.mdt)</translation>
    </message>
    <message>
        <source>Arquivos TXT</source>
        <translation>Arquivos TXT</translation>
    </message>
    <message>
        <source>Colunas:</source>
        <translation>Columnas:</translation>
    </message>
    <message>
        <source>Padrão</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>P número do ponto, E leste, N norte, Z cota, D descrição; uma primeira linha de títulos é pulada. Padrão: e n z nos três primeiros campos.</source>
        <translation>P número del punto, E este, N norte, Z cota, D descripción; una primera línea de títulos se salta. Predeterminado: e n z en los tres primeros campos.</translation>
    </message>
    <message>
        <source>Arquivos TXT e CSV</source>
        <translation>Archivos TXT y CSV</translation>
    </message>
    <message>
        <source>CÁLCULO DE CURVAS DE NÍVEL</source>
        <translation>CÁLCULO DE CURVAS DE NÍVEL</translation>
    </message>
    <message>
        <source>Modelo Digital</source>
        <translation>Modelo Digital</translation>
    </message>
    <message>
        <source>Simplificar Curvas</source>
        <translation>Simplificar Curvas</translation>
    </message>
    <message>
        <source>Simplificar Curvas Grau de Simplificação</source>
        <translation>Simplificar Curvas Grau de Simplificação</translation>
    </message>
    <message>
        <source>Com Limite</source>
        <translation>Com Limite</translation>
    </message>
    <message>
        <source>Desenhar Modelo Digital e Curvas no CAD</source>
        <translation>Desenhar Modelo Digital e Curvas no CAD</translation>
    </message>
    <message>
        <source>Exportar Modelo Digital para Arquivo</source>
        <translation>Exportar Modelo Digital para Arquivo</translation>
    </message>
    <message>
        <source>Não desenhar Modelo Digital</source>
        <translation>Não desenhar Modelo Digital</translation>
    </message>
    <message>
        <source>Desenhar Numero dos Triangulos</source>
        <translation>Desenhar Numero dos Triangulos</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Visualizar</source>
        <translation>Visualizar</translation>
    </message>
    <message>
        <source>Histórico de Atualizações</source>
        <translation>Histórico de Atualizações</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Qtde: 0</source>
        <translation>Qtde: 0</translation>
    </message>
    <message>
        <source>Qtde: </source>
        <translation>Qtde: </translation>
    </message>
    <message>
        <source>Calculando Triangulação . . .</source>
        <translation>Calculando Triangulación . . .</translation>
    </message>
    <message>
        <source>Classificando Triângulos . . .</source>
        <translation>Clasificando Triángulos . . .</translation>
    </message>
    <message>
        <source>Filtrando Triangulação . . .</source>
        <translation>Filtrando Triangulación . . .</translation>
    </message>
    <message>
        <source>Desenhando Triangulação . . .</source>
        <translation>Dibujando Triangulación . . .</translation>
    </message>
    <message>
        <source>Classificando Modelo Digital . . .</source>
        <translation>Clasificando Modelo Digital . . .</translation>
    </message>
    <message>
        <source>Desenhando Curvas de Nível . . .</source>
        <translation>Dibujando Curvas de Nivel . . .</translation>
    </message>
    <message>
        <source>Exportando Modelo Digital . . .</source>
        <translation>Exportando Modelo Digital . . .</translation>
    </message>
    <message>
        <source>O número máximo de curvas de nível foi excedido. Não será possível desenhar as curvas de nível.</source>
        <translation>Se ha excedido el número máximo de curvas de nivel. No será posible dibujar las curvas de nivel.</translation>
    </message>
    <message>
        <source>Triangulação não pode ser realizada com valores de coordenadas muito altos.</source>
        <translation>La triangulación no puede realizarse con valores de coordenadas muy altos.</translation>
    </message>
    <message>
        <source>Falta espaço para incluir ponto!!!</source>
        <translation>¡¡¡Falta espacio para incluir el punto!!!</translation>
    </message>
    <message>
        <source>Cálculo de Curvas de Nível V.%1- Sistema Lundero</source>
        <translation>Cálculo de Curvas de Nível V.%1- Sistema Lundero</translation>
    </message>
    <message>
        <source>Arquivo de ajuda não encontrado: %1</source>
        <translation>Archivo de ayuda no encontrado: %1</translation>
    </message>
    <message>
        <source>Nenhum programa deste computador abre o arquivo de ajuda %1.</source>
        <translation>Ningún programa de esta computadora abre el archivo de ayuda %1.</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Nenhum triângulo restou na superfície depois de eliminados os de lado maior que &quot;Dist. Máxima:&quot; (%s) e os das bordas.</source>
        <translation>No quedó ningún triángulo en la superficie después de eliminar los de lado mayor que &quot;Dist. Máxima:&quot; (%s) y los de los bordes.</translation>
    </message>
    <message>
        <source>Os pontos estão todos alinhados ou coincidem: não formam nenhum triângulo, e não há superfície para as curvas de nível.</source>
        <translation>Los puntos están todos alineados o coinciden: no forman ningún triángulo, y no hay superficie para las curvas de nivel.</translation>
    </message>
    <message>
        <source>Leitura dos pontos cancelada.</source>
        <translation>Lectura de los puntos cancelada.</translation>
    </message>
    <message>
        <source>Nenhum triângulo da superfície fica dentro do limite das curvas (%s).</source>
        <translation>Ningún triángulo de la superficie queda dentro del límite de las curvas (%s).</translation>
    </message>
    <message>
        <source>As áreas de exclusão (%s) cobrem toda a superfície.</source>
        <translation>Las áreas de exclusión (%s) cubren toda la superficie.</translation>
    </message>
    <message>
        <source>Existem %s pontos de coordenadas X e Y iguais e com cotas diferentes.</source>
        <translation>Existen %s puntos de coordenadas X e Y iguales y con cotas diferentes.</translation>
    </message>
    <message>
        <source>Verifique se existem linhas obrigatórias 3D sobre os pontos lundero com cotas diferentes do ponto, ou pontos duplicados com cotas diferentes, ou ainda pontos 3D com cota diferente do ponto Lundero.</source>
        <translation>Verifique si existen líneas obligatorias 3D sobre los puntos lundero con cotas diferentes del punto, o puntos duplicados con cotas diferentes, o incluso puntos 3D con cota diferente del punto Lundero.</translation>
    </message>
    <message>
        <source>Deseja continuar o cálculo das curvas?</source>
        <translation>¿Desea continuar el cálculo de las curvas?</translation>
    </message>
    <message>
        <source>O programa usará somente um ponto em cada coordenada de maneira aleatória.</source>
        <translation>El programa usará solamente un punto en cada coordenada de manera aleatoria.</translation>
    </message>
    <message>
        <source>%s não tem nenhum triângulo.</source>
        <translation>%s no tiene ningún triángulo.</translation>
    </message>
    <message>
        <source>Nenhum ponto foi encontrado em %s.</source>
        <translation>No se encontró ningún punto en %s.</translation>
    </message>
    <message>
        <source>Nenhum registro dos tipos escolhidos foi encontrado nos arquivos de pontos: dtm.dat não foi alterado.</source>
        <translation>No se encontró ningún registro de los tipos elegidos en los archivos de puntos: dtm.dat no fue modificado.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; marque LINHAS OBRIGATÓRIAS para mantê-las.</source>
        <translation>Líneas obligatorias dejadas fuera: a partir de %s puntos; marque LÍNEAS OBLIGATORIAS para mantenerlas.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; use --linhas-obrigatorias para mantê-las.</source>
        <translation>Líneas obligatorias dejadas fuera: a partir de %s puntos; use --linhas-obrigatorias para mantenerlas.</translation>
    </message>
    <message>
        <source>1 vértice de linha movido até o ponto mais próximo (%s m, em E %s, N %s)</source>
        <translation>1 vértice de línea movido hasta el punto más cercano (%s m, en E %s, N %s)</translation>
    </message>
    <message>
        <source>%s vértices de linhas movidos até o ponto mais próximo (o maior deslocamento, %s m, em E %s, N %s)</source>
        <translation>%s vértices de líneas movidos hasta el punto más cercano (el mayor desplazamiento, %s m, en E %s, N %s)</translation>
    </message>
    <message>
        <source>1 segmento de linha obrigatória não pôde ser forçado na superfície</source>
        <translation>1 segmento de línea obligatoria no pudo ser forzado en la superficie</translation>
    </message>
    <message>
        <source>%s segmentos de linhas obrigatórias não puderam ser forçados na superfície</source>
        <translation>%s segmentos de líneas obligatorias no pudieron ser forzados en la superficie</translation>
    </message>
    <message>
        <source>%s, linha %s: &quot;%s&quot; %s</source>
        <translation>%s, línea %s: &quot;%s&quot; %s</translation>
    </message>
    <message>
        <source>%s, linha %s: %s = &quot;%s&quot; %s</source>
        <translation>%s, línea %s: %s = &quot;%s&quot; %s</translation>
    </message>
    <message>
        <source>não é um número inteiro válido.</source>
        <translation>no es un número entero válido.</translation>
    </message>
    <message>
        <source>não foi possível abrir o arquivo (%s).</source>
        <translation>no se pudo abrir el archivo (%s).</translation>
    </message>
    <message>
        <source>erro de leitura (%s).</source>
        <translation>error de lectura (%s).</translation>
    </message>
    <message>
        <source>não foi possível criar o arquivo (%s).</source>
        <translation>no se pudo crear el archivo (%s).</translation>
    </message>
    <message>
        <source>erro de gravação (%s).</source>
        <translation>error de escritura (%s).</translation>
    </message>
    <message>
        <source>não foi possível gravar o arquivo (%s).</source>
        <translation>no se pudo grabar el archivo (%s).</translation>
    </message>
    <message>
        <source>Já há um cálculo de curvas de nível em andamento na pasta %s: espere que ele termine e calcule de novo.</source>
        <translation>Ya hay un cálculo de curvas de nivel en curso en la carpeta %s: espere a que termine y calcule de nuevo.</translation>
    </message>
    <message>
        <source>é uma pasta</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>o sistema não deu o motivo</source>
        <translation>el sistema no dio el motivo</translation>
    </message>
    <message>
        <source>não foi possível substituir o arquivo (%s).</source>
        <translation>no se pudo sustituir el archivo (%s).</translation>
    </message>
    <message>
        <source>o arquivo está vazio.</source>
        <translation>el archivo está vacío.</translation>
    </message>
    <message>
        <source>não é um cabeçalho de curva &quot;pontos;cota&quot;.</source>
        <translation>no es un encabezado de curva &quot;puntos;cota&quot;.</translation>
    </message>
    <message>
        <source>não é uma quantidade de pontos válida: a polilinha precisa de pelo menos um ponto.</source>
        <translation>no es una cantidad de puntos válida: la polilínea necesita al menos un punto.</translation>
    </message>
    <message>
        <source>pontos anunciados, mas o arquivo termina antes deles.</source>
        <translation>puntos anunciados, pero el archivo termina antes de ellos.</translation>
    </message>
    <message>
        <source>o arquivo termina entre a coordenada X e a Y de um vértice.</source>
        <translation>el archivo termina entre la coordenada X y la Y de un vértice.</translation>
    </message>
    <message>
        <source>não é uma quantidade de vértices válida: a área de exclusão precisa de pelo menos um vértice.</source>
        <translation>no es una cantidad de vértices válida: el área de exclusión necesita al menos un vértice.</translation>
    </message>
    <message>
        <source>vértices anunciados, mas o arquivo termina antes deles.</source>
        <translation>vértices anunciados, pero el archivo termina antes de ellos.</translation>
    </message>
    <message>
        <source>Processando Limite das Curvas . . .</source>
        <translation>Procesando Límite de las Curvas . . .</translation>
    </message>
    <message>
        <source>Processando Área de Exclusão . . .</source>
        <translation>Procesando Área de Exclusión . . .</translation>
    </message>
    <message>
        <source>Processando Linhas Obrigatórias. . .</source>
        <translation>Procesando Líneas Obligatorias. . .</translation>
    </message>
    <message>
        <source>não é uma versão do CAD válida.</source>
        <translation>no es una versión de CAD válida.</translation>
    </message>
    <message>
        <source>não é uma escala de desenho válida: o denominador da escala precisa ser maior que 0 e no máximo 10000000.</source>
        <translation>no es una escala de dibujo válida: el denominador de la escala debe ser mayor que 0 y como máximo 10000000.</translation>
    </message>
    <message>
        <source>não é um registro de ponto válido: %s não é um número.</source>
        <translation>no es un registro de punto válido: %s no es un número.</translation>
    </message>
    <message>
        <source>a coordenada E (colunas 17 a 28)</source>
        <translation>la coordenada E (columnas 17 a 28)</translation>
    </message>
    <message>
        <source>a coordenada N (colunas 34 a 46)</source>
        <translation>la coordenada N (columnas 34 a 46)</translation>
    </message>
    <message>
        <source>a cota (colunas 49 a 58)</source>
        <translation>la cota (columnas 49 a 58)</translation>
    </message>
    <message>
        <source>Importação dos pontos cancelada.</source>
        <translation>Importación de los puntos cancelada.</translation>
    </message>
    <message>
        <source>não tem nome, E, N e cota de um ponto.</source>
        <translation>no tiene nombre, E, N y cota de un punto.</translation>
    </message>
    <message>
        <source>não tem as três coordenadas de um ponto (E N Z).</source>
        <translation>no tiene las tres coordenadas de un punto (E N Z).</translation>
    </message>
    <message>
        <source>Abrindo Arquivo ...</source>
        <translation>Abriendo Archivo ...</translation>
    </message>
    <message>
        <source>o arquivo termina antes de %s.</source>
        <translation>el archivo termina antes de %s.</translation>
    </message>
    <message>
        <source>não é uma quantidade válida de %s (de 0 a %s).</source>
        <translation>no es una cantidad válida de %s (de 0 a %s).</translation>
    </message>
    <message>
        <source>um vértice</source>
        <translation>un vértice</translation>
    </message>
    <message>
        <source>passa do maior valor que uma coordenada ou cota pode ter (10^12 m).</source>
        <translation>supera el mayor valor que puede tener una coordenada o cota (10^12 m).</translation>
    </message>
    <message>
        <source>a versão do CAD</source>
        <translation>la versión de CAD</translation>
    </message>
    <message>
        <source>a escala</source>
        <translation>la escala</translation>
    </message>
    <message>
        <source>cotas de curvas</source>
        <translation>cotas de curvas</translation>
    </message>
    <message>
        <source>a lista de cotas</source>
        <translation>la lista de cotas</translation>
    </message>
    <message>
        <source>triângulos</source>
        <translation>triángulos</translation>
    </message>
    <message>
        <source>Leitura da triangulação cancelada.</source>
        <translation>Lectura de la triangulación cancelada.</translation>
    </message>
    <message>
        <source>a linha FIM</source>
        <translation>la línea FIM</translation>
    </message>
    <message>
        <source>o arquivo termina sem a linha FIM.</source>
        <translation>el archivo termina sin la línea FIM.</translation>
    </message>
    <message>
        <source>está no lugar da linha FIM: o arquivo tem mais triângulos que os %s anunciados.</source>
        <translation>está en el lugar de la línea FIM: el archivo tiene más triángulos que los %s anunciados.</translation>
    </message>
    <message>
        <source>não indica um idioma (0 português, 1 espanhol, 2 inglês).</source>
        <translation>no indica un idioma (0 portugués, 1 español, 2 inglés).</translation>
    </message>
    <message>
        <source>Não Triangular %s pontos com Cota = 0.00</source>
        <translation>No Triangular %s puntos con Cota = 0.00</translation>
    </message>
    <message>
        <source>Arquivo Carregado  &gt; %s ...</source>
        <translation>Archivo Cargado  &gt; %s ...</translation>
    </message>
    <message>
        <source>As cotas vão de %s a %s: grandes demais para curvas de nível com intervalo de %s.</source>
        <translation>Las cotas van de %s a %s: demasiado grandes para curvas de nivel con intervalo de %s.</translation>
    </message>
    <message>
        <source>Com os intervalos %s e %s seriam %s níveis de curvas; o máximo é %s.</source>
        <translation>Con los intervalos %s y %s serían %s niveles de curvas; el máximo es %s.</translation>
    </message>
    <message>
        <source>não existe: o desenho toma dele a versão do CAD (linha 1), e nenhum desenho foi gravado. O modelo digital pode ser exportado sem ele (.mdt).</source>
        <translation>no existe: el dibujo toma de él la versión de CAD (línea 1), y no se grabó ningún dibujo. El modelo digital puede exportarse sin él (.mdt).</translation>
    </message>
    <message>
        <source>precisa ser maior que zero.</source>
        <translation>debe ser mayor que cero.</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras</source>
        <translation>El intervalo de las curvas directoras</translation>
    </message>
    <message>
        <source>O intervalo das curvas auxiliares</source>
        <translation>El intervalo de las curvas intermedias</translation>
    </message>
    <message>
        <source>Falta de Memória. %s - %s - Espaço Local=%sMB - espaço Total=%sMB</source>
        <translation>Falta de Memoria. %s - %s - Espacio Local=%sMB - espacio Total=%sMB</translation>
    </message>
    <message>
        <source>não é um número válido.</source>
        <translation>no es un número válido.</translation>
    </message>
    <message>
        <source>não é um número válido: o separador decimal é o ponto.</source>
        <translation>no es un número válido: el separador decimal es el punto.</translation>
    </message>
    <message>
        <source>tem bytes nulos, como deixa uma gravação interrompida: o arquivo está incompleto.</source>
        <translation>tiene bytes nulos, como deja una escritura interrumpida: el archivo está incompleto.</translation>
    </message>
    <message>
        <source>tem mais que a escala do desenho, que fica sozinha na linha 2.</source>
        <translation>tiene más que la escala del dibujo, que va sola en la línea 2.</translation>
    </message>
    <message>
        <source>tem %s números, que não formam pontos de três (E N Z).</source>
        <translation>tiene %s números, que no forman puntos de tres (E N Z).</translation>
    </message>
    <message>
        <source>O levantamento não pôde ser lido: %s</source>
        <translation>No se pudo leer el levantamiento: %s</translation>
    </message>
    <message>
        <source>Nenhum ponto foi importado.</source>
        <translation>No se importó ningún punto.</translation>
    </message>
    <message>
        <source>São necessários pelo menos 3 pontos para calcular as curvas de nível; %s tem %s.</source>
        <translation>Se necesitan al menos 3 puntos para calcular las curvas de nivel; %s tiene %s.</translation>
    </message>
    <message>
        <source>Com o intervalo das curvas auxiliares %s, as cotas de %s a %s dariam mais de %s curvas: aumente o intervalo.</source>
        <translation>Con el intervalo de las curvas intermedias %s, las cotas de %s a %s darían más de %s curvas: aumente el intervalo.</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): nenhuma curva entre as cotas %s e %s será mestra</source>
        <translation>El intervalo de las curvas directoras (%s) no es múltiplo del de las intermedias (%s): ninguna curva entre las cotas %s y %s será directora</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): só serão mestras as curvas a cada %s (%s)</source>
        <translation>El intervalo de las curvas directoras (%s) no es múltiplo del de las intermedias (%s): solo serán directoras las curvas cada %s (%s)</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): só serão mestras as curvas %s</source>
        <translation>El intervalo de las curvas directoras (%s) no es múltiplo del de las intermedias (%s): solo serán directoras las curvas %s</translation>
    </message>
    <message>
        <source>Em metros: os triângulos com um lado mais longo são eliminados.</source>
        <translation>En metros: se eliminan los triángulos con un lado más largo.</translation>
    </message>
    <message>
        <source>Em graus: os triângulos da borda com um ângulo menor são eliminados.</source>
        <translation>En grados: se eliminan los triángulos del borde con un ángulo menor.</translation>
    </message>
    <message>
        <source>A situação deste cálculo não pôde ser gravada em dtm.esp, que pode guardar a de um cálculo anterior: não importe o desenho no CAD.</source>
        <translation>El estado de este cálculo no se pudo grabar en dtm.esp, que puede guardar el de un cálculo anterior: no importe el dibujo en el CAD.</translation>
    </message>
    <message>
        <source>não pode ser vazio: é o nome de um layer.</source>
        <translation>no puede estar vacío: es el nombre de un nivel.</translation>
    </message>
    <message>
        <source>não pode ser nome de um layer: os caracteres &lt; &gt; / \ &quot; : ; ? * | = ` e os de controle não são aceitos.</source>
        <translation>no puede ser nombre de un nivel: no se aceptan los caracteres &lt; &gt; / \ &quot; : ; ? * | = ` ni los de control.</translation>
    </message>
    <message>
        <source>O desenho foi gravado, mas as configurações não puderam ser guardadas para o próximo cálculo.</source>
        <translation>El dibujo fue grabado, pero la configuración no pudo guardarse para el próximo cálculo.</translation>
    </message>
    <message>
        <source>não é um registro de ponto válido: o caractere da coluna %s fica fora das colunas dos números (17 a 28, 34 a 46, 49 a 58).</source>
        <translation>no es un registro de punto válido: el carácter de la columna %s queda fuera de las columnas de los números (17 a 28, 34 a 46, 49 a 58).</translation>
    </message>
    <message>
        <source>--gis: a extensão de %s não é de um formato vetorial que o GDAL grave (.gpkg, .shp, .geojson, ...).</source>
        <translation>--gis: la extensión de %s no es de un formato vectorial que GDAL escriba (.gpkg, .shp, .geojson, ...).</translation>
    </message>
    <message>
        <source>--srs: o GDAL não reconhece o sistema de coordenadas %s (%s).</source>
        <translation>--srs: GDAL no reconoce el sistema de coordenadas %s (%s).</translation>
    </message>
    <message>
        <source>o GDAL não pôde criar o arquivo (%s).</source>
        <translation>GDAL no pudo crear el archivo (%s).</translation>
    </message>
</context>
</TS>
